// Where registry map sheets come from: a sheet's .xml file, or a .zip holding sheets, as they
// are distributed (a municipality's zip of sheet zips). Entries are streamed into the XML parser
// and never extracted to disk.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "moj/map_sheet.h"
#include "platform/file_system.h"
#include "platform/run_observer.h"
#include "platform/zip_archive.h"

namespace zelko {

// Whether `path` names registry map XML input: a name ending in .xml or .zip, in any case.
bool IsMapXmlName(std::string_view path);

struct MapSheetRef {
  // The sheet's file name without its extension ("46505-3411-1"), UTF-8, made safe to name an
  // output file by (no folder, no character a file name may not hold) and unique in its source
  // as file systems that ignore case compare names ("Sheet" and "sheet" are two sheets, one
  // named "sheet-2").
  std::string name;
  std::string display;          // where it lies, for messages: "city.zip/46505-3411-1.xml"
  std::vector<size_t> entries;  // the entry in each zip on the way; empty for a plain .xml
};

// The sheets of `path` in `files`, in the order of the archive. Throws IoError when the file cannot
// be read, ZipError for a damaged zip or zips nested deeper than two.
std::vector<MapSheetRef> ListMapSheets(FileSystem& files, const std::string& path);

// Parses one sheet. Throws IoError, ZipError, XmlError, ConversionError or ZelkoError, each
// naming the file (and the entry, the line and the column where there are such).
MapSheet ReadMapSheetXml(FileSystem& files, const std::string& path, const MapSheetRef& ref,
                         RunObserver& observer);

// The sheets of one source held open for a run over all of them: a zip's directory is read
// once, however many sheets it holds (reopening it for each of a municipality's thousands of
// sheets made the time per sheet grow with the zip). Threads: one at a time; a second thread
// reads through a Reopened copy.
class MapSheetFiles {
 public:
  // Lists the sheets as ListMapSheets does, and throws as it does.
  MapSheetFiles(FileSystem& files, std::string path);
  MapSheetFiles(MapSheetFiles&&) noexcept;
  ~MapSheetFiles();

  // The same sheets through an archive of its own, for a second thread: its directory is read
  // again, its sheets are not listed again. Throws as the constructor does.
  MapSheetFiles Reopened() const;

  const std::vector<MapSheetRef>& Sheets() const { return sheets_; }
  // Parses one of the sheets, and throws as ReadMapSheetXml does.
  MapSheet Read(const MapSheetRef& ref, RunObserver& observer);

 private:
  MapSheetFiles(FileSystem& files, std::string path, std::vector<MapSheetRef> sheets);

  FileSystem& files_;
  std::string path_;
  std::unique_ptr<ZipArchive> zip_;  // a zip source's, open for the run
  std::vector<MapSheetRef> sheets_;
};

}  // namespace zelko
