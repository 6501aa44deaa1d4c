// A Windows-style INI file, kept byte for byte: a write changes the lines of the keys it writes
// and nothing else. Its text is Shift-JIS, as programs that drive batch mode write it, or UTF-8
// (with or without a byte-order mark), as today's editors save it; names and values are read and
// written in the file's own encoding, which a write keeps. Section and key names match
// with ASCII letters folded (the second byte of a double-byte character is never folded);
// blanks around keys and values do not count. Comments, unknown sections and keys, and the
// order of lines survive a write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zelko {

class IniFile {
 public:
  // Reads the file from `files`; a missing file reads as empty, and so does one that cannot be
  // read (as the platform's own INI access gives defaults), but Save then raises that failure
  // rather than replace a file whose content it never had.
  IniFile(std::string path, FileSystem& files);
  const std::string& Path() const { return path_; }

  // The file's text is UTF-8: it begins with a byte-order mark, or all of it beyond ASCII is
  // valid UTF-8 (a Shift-JIS text of Japanese almost never is).
  bool Utf8() const { return utf8_; }
  // Turns the file's Shift-JIS text into UTF-8, to be written so from now on; false, with
  // nothing changed, where a line would not come back to the same bytes (bytes that are not
  // Shift-JIS, a character of two codes).
  bool ConvertToUtf8();

  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  // "1", "5", "0x1", "$1" are true, "0" false; missing, empty or not an integer: the default.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;

  // Replaces the key's line in place, or appends it to its section, creating the section.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Writes the file through a temporary file beside it and a rename, so a failure halfway
  // leaves the old content whole; a link is written through, and the file keeps its
  // permissions. Throws IoError.
  void Save() const;

 private:
  struct Located {
    size_t section_line;  // index of the "[...]" line, or npos
    size_t key_line;      // index of the key's line, or npos
    size_t insert_at;     // where a new key of the section goes
  };
  Located Locate(std::string_view section, std::string_view key) const;

  struct Line {
    std::string text;
    std::string end;  // "\r\n", "\r", "\n", or empty for a last line without one
  };
  std::string path_;
  FileSystem* files_;
  int read_error_ = 0;  // errno of a file that is there but could not be read
  std::vector<Line> lines_;
  std::string tail_;  // from a ^Z on: no text, but bytes to give back
  bool utf8_ = false;
  bool bom_ = false;  // the UTF-8 byte-order mark, given back before the first line
};

// Integer reading of the settings file: decimal, or hexadecimal after "0x", "0X" or "$".
bool ParseIniInteger(std::string_view text, std::int64_t& value);

}  // namespace zelko
