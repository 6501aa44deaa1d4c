/*
 * Reads a REGION pair into the parcel table and returns what else the run needs: messages, the
 * .mif line of each vertex, the CoordSys line and an error if one came up. For each region the
 * attribute line is read first and creates the parcel; its rings and vertices then follow from the
 * .mif lines after the object line. Messages and errors of the region loop are kept in the result,
 * and progress and the stop request pass through atomics, so another thread can follow the work
 * and end it.
 */
#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "mapinfo/mif_pair.h"
#include "mapinfo/mif_text.h"
#include "mapinfo/readers.h"
#include "platform/background_task.h"
#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

std::int32_t VertexMm(std::string_view token) {
  std::int32_t mm;
  // "12.345" gives 12345 directly; "12.3456" takes the longer route at extended precision and
  // rounds to 12346.
  return ParseMm(token, mm) ? mm : MetresToMm(ReadReal(token), token);
}

constexpr const char* kOazaNotANumber = "大字コードが整数ではありません";
constexpr const char* kKoazaNotANumber = "小字コードが整数ではありません";

// A district code: an empty field is code 0, as a file without codes has them; any other text
// that is no 32-bit integer gives 0 and false.
bool ReadCode(std::string_view text, std::int32_t& code) {
  text = Trim(text);
  code = 0;
  return text.empty() || ParseInt(text, code);
}

}  // namespace

ParcelFileRead ReadFudeAhead(MifPairInput Fude, std::string_view OoazaFName,
                             std::string_view KoazaFName, std::string_view KakuFName,
                             FudeTable& fude, const std::atomic<bool>* stop,
                             std::atomic<std::int64_t>* bytes_read, std::atomic<std::int64_t>* size,
                             ParcelExtras* extras, std::string_view area_column,
                             std::string_view accuracy_column) {
  ParcelFileRead read;
  const bool want_extras = extras != nullptr && extras->wanted;
  MifPairReader reader("REGION",
                       {{OoazaFName, KoazaFName, KakuFName},
                        {kNoFieldOaza, kNoFieldKoaza, kNoFieldLot},
                        {want_extras ? area_column : std::string_view(),
                         want_extras ? accuracy_column : std::string_view()}},
                       std::move(Fude), read.messages);
  read.corners.log_name = reader.LogName();
  if (size != nullptr) size->store(reader.MifSize(), std::memory_order_relaxed);
  const std::int32_t vertices = RecordsFor(reader.MifSize(), kVertexLineBytes);
  fude.VtxReserve(fude.VtxCount() + vertices);
  read.corners.vertex_lines.ReserveRoom(vertices);
  fude.FudeReserve(fude.FudeCount() + RecordsFor(reader.MifSize(), kRegionObjectBytes),
                   NameBytesFor(reader.MidSize()));
  // Taken before anything is added: with 10 parcels already in the table, this file's first is
  // number 11.
  read.corners.first_parcel = fude.FudeCount() + 1;
  read.corners.first_vertex = fude.VtxCount() + 1;
  // A region's attributes carry over to the next region where its line lacks them.
  std::int32_t oaza = 0, koaza = 0;
  std::string lot;
  std::array<AttrField, kMaxColumns> fields;
  std::string_view area, accuracy;  // this region's own, not carried over
  bool rows_kept = false;           // parcels' rows differ from their numbers
  try {
    while (reader.NextObject()) {
      std::string_view rest = reader.ObjectText(), token;
      CutToken(rest, token);
      // For "REGION 2" this is 2; a text that is no integer reads as 0, and the parcel is then
      // added without rings.
      const std::int32_t polygons = ReadInt(token);

      int n = reader.ReadAttributes(fields);
      // These are views into the attribute line, so they are cleared for each region and used
      // before the next ReadAttributes.
      area = accuracy = {};
      std::string_view bad_oaza, bad_koaza;
      for (int i = 0; i < n; ++i) {
        switch (fields[i].column) {
          case 0:
            if (!ReadCode(fields[i].text, oaza)) bad_oaza = Trim(fields[i].text);
            break;
          case 1:
            if (!ReadCode(fields[i].text, koaza)) bad_koaza = Trim(fields[i].text);
            break;
          case 2:
            lot.assign(CutName(fields[i].text));
            break;
          case 3:
            area = Trim(fields[i].text);
            break;
          default:
            accuracy = Trim(fields[i].text);
            break;
        }
      }
      for (auto [text, message] : {std::pair{bad_oaza, kOazaNotANumber}, {bad_koaza, kKoazaNotANumber}}) {
        if (text.empty()) continue;
        // The log's texts are Shift-JIS, as lot and text already are, so the UTF-8 literals are
        // converted; unreadable_code is UTF-8 and converts text the other way.
        const std::string row = std::to_string(reader.RowCount()) + Utf8ToCp932("行属性");
        read.messages.Log({Utf8ToCp932(message), reader.LogName(), Utf8ToCp932("地番：") + lot, row,
                           "", text});
        // Each bad code is logged, but the result keeps the first of the file. Comparing message
        // as a pointer works because the list above holds these same constants.
        if (read.unreadable_code.empty())
          read.unreadable_code = reader.MidPlace() + " の" + (message == kOazaNotANumber ? "大字" : "小字") +
                                 "コード「" + Cp932ToUtf8(text) + "」";
      }
      TFudeRec rec;
      const std::int32_t parcel = fude.FudeAdd(rec, oaza, koaza, lot);
      if (want_extras) extras->Set(parcel, area, CutName(accuracy));
      // Where the file holds objects of other kinds, a parcel's row differs from its number: from
      // the first such parcel on (the very first among them), each parcel's row is kept.
      if (!rows_kept && reader.RowCount() != reader.ObjectCount()) {
        rows_kept = true;
        // If a Line object precedes the third region, its row is 4: the loop adds 1 and 2 for the
        // earlier parcels, then 4 is added below.
        for (std::int32_t k = 1; k < reader.ObjectCount(); ++k)
          read.corners.object_numbers.push_back(k);
      }
      if (rows_kept) read.corners.object_numbers.push_back(reader.RowCount());

      for (std::int32_t p = 0; p < polygons; ++p) {
        // Past the end of the file every count reads as 0: a hostile polygon count ends here.
        if (reader.MifEof()) break;
        const std::int32_t count = ReadInt(reader.NextMifLine());
        // A count of 0 starts no ring, so the parcel gets no empty one.
        if (count > 0) fude.FudeStartRing(parcel);
        for (std::int32_t v = 0; v < count; ++v) {
          std::string_view coords = reader.NextMifLine();
          TFudeVtx vtx;
          try {
            ReadMmPair(coords, vtx.VtxX, vtx.VtxY, VertexMm);
          } catch (const ConversionError& e) {
            throw AtPlace(e, reader.MifPlace());
          }
          reader.NoteCoordinate(vtx.VtxX, vtx.VtxY);
          // Added once the pair has been read, in step with FudeAddVtx, so the n-th line number
          // belongs to the file's n-th vertex.
          read.corners.vertex_lines.Add(reader.LineCount());
          std::int32_t vtx_index;
          fude.FudeAddVtx(parcel, vtx, vtx_index);
        }
      }
      read.messages.ObjectsRead(reader.ObjectCount());
      // Relaxed order is enough for a bare progress figure, as no other data is handed over
      // through it.
      if (bytes_read != nullptr) bytes_read->store(reader.BytesRead(), std::memory_order_relaxed);
      // Checked after a whole region, so a stop does not cut a parcel's vertices short.
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) break;
    }
  } catch (...) {
    // Parcels added before the error stay in the table, the last perhaps with part of its
    // vertices; the caller learns of it from the result.
    read.error = std::current_exception();
  }
  read.coord_sys = reader.CoordSysLine();
  return read;
}

}  // namespace zelko
