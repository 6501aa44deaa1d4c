// The parcel-point table: every parcel-boundary point of one run, sorted by position for the
// exact and the near search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_writer.h"
#include "tables/name_pool.h"
#include "tables/near_grid.h"
#include "tables/position_directory.h"
#include "tables/position_key.h"
#include "tables/record_table.h"

namespace zelko {

class Nearest;

// A boundary point as the run uses it. The records it was designed with carried reserved fields
// and a code as well; nothing reads them (the point listing shows two of them, whose values are
// always 0), and at a city's size they were half of the table's memory.
struct TPntRec {
  std::int32_t PntNamePos = 0;
  std::int16_t PntNameLen = 0;
  std::int32_t PntX = 0;
  std::int32_t PntY = 0;
  std::int32_t PntAttrX = 0;
  std::int32_t PntAttrY = 0;
};

// Where a boundary point stands in the SIMA file: at its attribute coordinates where the run
// uses those, else at its own position. Everything computed from what is delivered (the area
// of a parcel) takes its corners from here, as the SIMA writer does.
struct DeliveredXY {
  std::int32_t x, y;
};
inline DeliveredXY PntDeliveredXY(const TPntRec& p, bool use_attr_xy) {
  return use_attr_xy ? DeliveredXY{p.PntAttrX, p.PntAttrY} : DeliveredXY{p.PntX, p.PntY};
}

class PntTable {
 public:
  // An empty table whose walk cursor stands where `cursor` says: the point listing shows it, and
  // in the window it carries over from one run's table to the next.
  explicit PntTable(std::int32_t cursor = 0) { records_.SetDef(cursor); }
  // Threads: PntDumpAs, PntGet and PntName may run on other threads while this one searches,
  // since the searches change only the walk cursor and the grid; nothing may add or sort
  // meanwhile. Everything else belongs to one thread at a time.
  std::int32_t PntCursor() const { return records_.Def(); }

  // Adds a name (at most 255 bytes; callers cut longer texts) to the pool and gives where it
  // went, for the record that is then added with PntAdd.
  void PntNameAdd(std::string_view name, std::int32_t& pos, std::int16_t& len) {
    names_.Add(name, pos, len);
  }
  // Stores a copy of `rec` and returns its index. Throws std::bad_alloc.
  std::int32_t PntAdd(const TPntRec& rec);
  // Moves point `index` (1 to PntCount()) to a position and attribute coordinates of its own
  // (a map placed in another system): the table is then no longer sorted, and no search finds
  // points until it is sorted again; indexes stay.
  void PntMove(std::int32_t index, std::int32_t x, std::int32_t y, std::int32_t attr_x,
               std::int32_t attr_y);
  // Room for `count` points in all before they are added, as FudeTable::VtxReserve.
  void PntReserve(std::int32_t count) { records_.ReserveRoom(count); }
  // Room for `bytes` further bytes of names.
  void PntNamesReserve(size_t bytes) { names_.Reserve(bytes); }

  bool PntFirst(TPntRec& rec, std::int32_t& index) { return records_.First(rec, index); }
  bool PntNext(TPntRec& rec, std::int32_t& index) { return records_.Next(rec, index); }
  bool PntGet(std::int32_t index, TPntRec& rec) const { return records_.Get(index, rec); }
  // A hint that PntGet(index) and then PntName of it follow soon, for walks that read points out
  // of order: stage 1 fetches the record, stage 2 (once it has arrived) the name's bytes.
  // Inlined always, as PntPrefetchKey.
  [[gnu::always_inline]] void PntPrefetch(std::int32_t index, int stage) const {
    if (index < 1 || index > records_.Num()) return;
    const TPntRec& rec = records_.At(index);
    if (stage == 1)
      __builtin_prefetch(&rec);
    else
      names_.Prefetch(rec.PntNamePos);
  }
  // The position of point `index` (1 to PntCount()) as a PositionKey, from a table that is
  // PntIsSorted(): a compact copy of the positions, for walks that read them out of order.
  std::uint64_t PntKey(std::int32_t index) const { return keys_[static_cast<size_t>(index) - 1]; }
  // A hint that PntKey(index) follows soon. Inlined always: GCC takes a function whose only
  // effect is a prefetch for one without effects, and drops calls to it.
  [[gnu::always_inline]] void PntPrefetchKey(std::int32_t index) const {
    if (index >= 1 && static_cast<size_t>(index) <= keys_.size())
      __builtin_prefetch(&keys_[static_cast<size_t>(index) - 1]);
  }

  // Sorts by X, then Y, as the heap sort does. Not stable: points on one position may change
  // places, even in a table that is already sorted.
  void PntSort();
  // PntSort, telling where each point went: by the order the points were added in (from 1;
  // element 0 unused), its index in the sorted table. Points are told apart by position and the
  // place of their name, which no two added points share.
  std::vector<std::int32_t> PntSortTracked();
  // Whether the table is in PntSort's order (no point added since).
  bool PntIsSorted() const { return sorted_; }

  // Binary search for a point at exactly (x, y). The table must be sorted by PntSort since the
  // last PntAdd. Of several points on the position, the one the search meets first is found.
  bool PntFindXY(std::int32_t x, std::int32_t y, std::int32_t& index) const;
  // A hint that PntFindXY(x, y) follows soon (see PositionDirectory::Prefetch).
  [[gnu::always_inline]] void PntPrefetchXY(std::int32_t x, std::int32_t y, int stage) const {
    if (unique_positions_) directory_.Prefetch(keys_, PositionKey(x, y), stage);
  }

  // The nearest point within `tol` mm (square test, then the rounded distance; ties to the first
  // in table order), from the run of points within `tol` in X, or a grid of the sorted table
  // where that run is long. Moves the walk cursor as a full walk would. On false, `index` holds the
  // nearest point that passed the square test, if any did, and `rec` is not written.
  bool PntFindNear(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                   TPntRec& rec);
  // The same search, giving the rounded distance to the point found instead of its record.
  bool PntFindNear(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                   std::int32_t& distance);
  // The same answer by a walk of the whole table: the search of an unsorted table, and the
  // reference for the one through the grid.
  bool PntFindNearScan(std::int32_t x, std::int32_t y, std::int32_t tol, std::int32_t& index,
                       TPntRec& rec);
  // Gives back the memory of the near searches' grid (a city's is some 20 MB), once a run has no
  // more near searches to make; the next one would build it again.
  void PntFreeNearGrid() { grid_.Clear(); }

  // The diagnostic point listing, written to `file_name` in `files`. Throws IoError.
  void PntDump(FileSystem& files, const std::string& file_name) const {
    TextWriter out;
    PntDumpAs(out, files, file_name, PntDumpHeader());
    out.Commit();
  }
  // The listing's first line: the table's counters as they stand.
  std::string PntDumpHeader() const;
  // The listing for `file_name` with `header` as its first line, into `out`, closed and waiting
  // for the caller's Commit. It reads the records and names only, so it may be written on
  // another thread while searches (which move the walk cursor) run here.
  void PntDumpAs(TextWriter& out, FileSystem& files, const std::string& file_name,
                 const std::string& header) const;

  // The name's bytes in the pool, valid until the pool next grows.
  std::string_view PntName(const TPntRec& rec) const {
    return names_.Get(rec.PntNamePos, rec.PntNameLen);
  }

  std::int32_t PntCount() const { return records_.Num(); }

 private:
  static constexpr std::int32_t kStep = 1000;
  // Runs of points within the tolerance in X up to this long are searched directly.
  static constexpr size_t kShortRun = 256;
  // What building the grid costs, in keys read in runs, for each key it holds.
  static constexpr size_t kGridCostInReads = 8;

  // The search of a sorted table (tol > 0).
  void SearchSorted(std::int32_t x, std::int32_t y, std::int32_t tol, Nearest& nearest);
  // Offers the points of a run [begin, end) of keys_ within the tolerance in Y; returns about how
  // many keys it read.
  size_t WalkRun(PositionKeys::const_iterator begin, PositionKeys::const_iterator end,
                 std::int32_t x, std::int32_t y, std::int32_t tol, Nearest& nearest) const;
  // The end of every near search: the nearest point past the square test (if any) into `index`,
  // and its record when it lies within the tolerance.
  bool FinishNear(const Nearest& nearest, std::int32_t tol, std::int32_t& index,
                  TPntRec& rec) const;

  RecordTable<TPntRec> records_{kStep};
  NamePool names_;
  std::int32_t sPntSaveDef_ = 0;  // shown in the listing; nothing changes it
  // After a sort: the positions in table order, and the grid once a near search needed it.
  void Sorted();

  // Whether PntSort has run since the last PntAdd; the searches rely on the order when so.
  bool sorted_ = true;
  PositionKeys keys_;              // PositionKey of each record while sorted_
  PositionDirectory directory_;    // while sorted_
  bool unique_positions_ = false;  // while sorted_: no two points share a position
  NearGrid grid_;
  size_t long_runs_ = 0;  // points in the long runs scanned since the last sort
};

}  // namespace zelko
