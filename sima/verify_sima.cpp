#include "sima/verify_sima.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/background_task.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/large_vector.h"
#include "platform/numbers.h"
#include "sima/read_sima.h"

namespace zelko {
namespace {

// A city's file is read in parts of about 2 MiB, on as many threads as the machine has cores
// up to 16: the parts are many enough that no thread waits long for the last.
constexpr std::int64_t kPartBytes = 2 << 20;
constexpr std::int64_t kMostParts = 64;
constexpr unsigned kMostThreads = 16;
const char kStage[] = "SIMAファイルの検証";

std::string Shown(std::string_view name, std::int32_t y, std::int32_t x) {
  std::string text = Cp932ToUtf8(name) + " ";
  AppendMetres(text, y);
  text += ',';
  AppendMetres(text, x);
  return text;
}

[[noreturn]] void Differ(const std::string& display, const std::string& what) {
  throw ZelkoError("SIMA ファイル " + display + " を読み返すと、書いた表と違います: " + what);
}

// How many parcels the file holds: the run's, or the district's.
std::int32_t ParcelsWritten(const SimaExpectation& want) {
  return want.parcels ? static_cast<std::int32_t>(want.parcels->size()) : want.fude.FudeCount();
}

struct PointView {
  std::int32_t x, y;
  std::string_view name;
};

// The A01 records of a file, or of a part of it, in file order. A corner's point is looked up
// at random among a city's half million: its name stands beside its coordinates, where it is
// short enough, so that one cache miss brings both. Large pages: a city's points are megabytes
// of fresh memory, a page fault per 4 KiB else.
class ReadPoints {
 public:
  void Reserve(size_t points) { points_.reserve(points); }
  void Add(const SimaPointRecord& p) {
    Stored& s = points_.emplace_back();
    s.x = p.x;
    s.y = p.y;
    s.name_size = static_cast<std::int32_t>(p.name.size());
    if (p.name.size() <= sizeof s.name) {
      std::memcpy(s.name, p.name.data(), p.name.size());
    } else {
      const auto at = static_cast<std::int32_t>(long_names_.size());
      std::memcpy(s.name, &at, sizeof at);
      long_names_ += p.name;
    }
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(points_.size()); }
  PointView At(std::int32_t at) const {
    const Stored& p = points_[static_cast<size_t>(at)];
    const auto size = static_cast<size_t>(p.name_size);
    if (size <= sizeof p.name) return {p.x, p.y, std::string_view(p.name, size)};
    std::int32_t name_at;
    std::memcpy(&name_at, p.name, sizeof name_at);
    return {p.x, p.y, std::string_view(long_names_).substr(static_cast<size_t>(name_at), size)};
  }

 private:
  struct Stored {
    std::int32_t x, y;
    std::int32_t name_size;
    char name[12];  // the name, or where in long_names_ a longer one stands
  };
  LargeVector<Stored> points_;
  std::string long_names_;
};

// The points a file's corners may name, by their place in the file (0 the first A01).
class PointsRead {
 public:
  virtual ~PointsRead() = default;
  // The place of the point numbered `number`; -1 where none is.
  virtual std::int32_t Place(std::int32_t number) const = 0;
  virtual PointView At(std::int32_t place) const = 0;
  virtual std::int32_t Count() const = 0;
};

// A01 numbers to their points' places. Zelko numbers its points 1 to n: a table by number,
// where a number beyond that is kept aside. A number given twice has its last place (the
// reader names it at the end).
class PointsInOrder : public PointsRead {
 public:
  void Add(const SimaPointRecord& p) {
    const std::int32_t at = read_.Count(), number = p.number;
    read_.Add(p);
    if (number >= 0 && number <= kDirect) {
      if (static_cast<size_t>(number) >= by_number_.size())
        by_number_.resize(static_cast<size_t>(number) + 1, -1);
      by_number_[static_cast<size_t>(number)] = at;
    } else {
      beyond_[number] = at;
    }
  }
  std::int32_t Place(std::int32_t number) const override {
    if (number >= 0 && number <= kDirect)
      return static_cast<size_t>(number) < by_number_.size()
                 ? by_number_[static_cast<size_t>(number)]
                 : -1;
    const auto it = beyond_.find(number);
    return it == beyond_.end() ? -1 : it->second;
  }
  PointView At(std::int32_t place) const override { return read_.At(place); }
  std::int32_t Count() const override { return read_.Count(); }

 private:
  static constexpr std::int32_t kDirect = 1 << 24;
  ReadPoints read_;
  LargeVector<std::int32_t> by_number_;
  std::unordered_map<std::int32_t, std::int32_t> beyond_;
};

// A flag for each point by its place; those of several parts of a file are joined a word at a
// time.
class PointFlags {
 public:
  // Raises the flag at `at`, of `count` places.
  void Set(std::int32_t at, std::int32_t count) {
    const size_t word = static_cast<size_t>(at) / 64;
    if (word >= words_.size())
      words_.resize(std::max(word + 1, (static_cast<size_t>(count) + 63) / 64), 0);
    words_[word] |= std::uint64_t{1} << (static_cast<unsigned>(at) % 64);
  }
  bool operator[](size_t at) const {
    return at / 64 < words_.size() && (words_[at / 64] >> (at % 64) & 1) != 0;
  }
  void Join(const PointFlags& other) {
    if (words_.size() < other.words_.size()) words_.resize(other.words_.size(), 0);
    for (size_t i = 0; i < other.words_.size(); ++i) words_[i] |= other.words_[i];
  }

 private:
  std::vector<std::uint64_t> words_;
};

// A file read in parts met what its part cannot hold, or numbers its points or parcels otherwise
// than Zelko does: it is read again whole, which names the first difference.
struct InDoubt {};

// Compares the parcels and their corners, as they are read, with the tables: the k-th parcel
// with the run's k-th (a district's k-th) parcel.
class ParcelChecker {
 public:
  // A part of a file (`part`) tells no observer, being read on a thread of its own, and its
  // first parcel is the one its D00 number says.
  ParcelChecker(const std::string& display, const SimaExpectation& want, const PointsRead& points,
                bool part)
      : display_(display), want_(want), points_(points), numbered_by_file_(part),
        observer_(part ? nullptr : want.observer), count_(ParcelsWritten(want)) {}

  void Parcel(const SimaParcelRecord& got) {
    if (numbered_by_file_ && first_ == 0) {
      if (got.number < 1 || got.number > count_) throw InDoubt{};
      k_ = got.number - 1;
      first_ = got.number;
    }
    ++k_;
    if (observer_ != nullptr) {
      observer_->PumpMessages();
      observer_->ReportProgress(kStage, k_, count_);
    }
    if (k_ > count_) Differ(display_, "筆の数（書いたのは " + std::to_string(count_) + "）");
    const std::int32_t index = want_.parcels ? (*want_.parcels)[static_cast<size_t>(k_ - 1)] : k_;
    want_.fude.FudeGet(index, parcel_);
    if (got.number != k_ || got.lot != want_.fude.FudeLotNo(parcel_) ||
        got.oaza != parcel_.FudeOaza || got.koaza != parcel_.FudeKoaza)
      Differ(display_, Which() + " の D00 か大字・小字");
    has_ring_ = want_.fude.VtxGet(parcel_.FudeLastRing, ring_first_);
    v_ = 0;
    corner_ = 0;
  }

  void Corner(const SimaCornerRecord& c) {
    ++corner_;
    if (!NextVertex()) Differ(display_, Nth() + "は書いていません");
    const std::int32_t at = points_.Place(c.number);
    if (at < 0) Differ(display_, Nth() + "の点がありません");
    named_.Set(at, points_.Count());
    std::string_view name;
    DeliveredXY want{vtx_.VtxX, vtx_.VtxY};
    bool name_ok;
    if (vtx_.VtxPnt != 0 && want_.pnt.PntGet(vtx_.VtxPnt, point_)) {
      name = want_.pnt.PntName(point_);
      want = PntDeliveredXY(point_, want_.use_attr_xy);
      name_ok = c.name == name;
    } else {
      non_.assign("NON");
      AppendInt(non_, c.number);
      name = non_;
      name_ok = c.name == name.substr(3);
    }
    if (!name_ok) Differ(display_, Nth() + "の B01 の点名");
    const PointView p = points_.At(at);
    if (p.name != name || p.x != want.x || p.y != want.y)
      Differ(display_, Nth() + "（書くはずの点 " + Shown(name, want.y, want.x) + "、ファイルの点 " +
                           Shown(p.name, p.y, p.x) + "）");
  }

  void ParcelEnd() {
    ++corner_;
    if (NextVertex()) Differ(display_, Nth() + "がありません");
  }

  std::int32_t Count() const { return count_; }
  std::int32_t Last() const { return k_; }  // the last parcel read
  // Numbered by the file: the first parcel read, and how many (0 and 0 where none).
  std::int32_t First() const { return first_; }
  std::int32_t Parcels() const { return first_ == 0 ? 0 : k_ - first_ + 1; }
  const PointFlags& Named() const { return named_; }  // the points the corners name

 private:
  static constexpr std::int32_t kAhead = 8;

  // Messages are made only for a difference: a city's million corners need none.
  std::string Which() const {
    return "筆 " + std::to_string(k_) + "（地番 " + Cp932ToUtf8(want_.fude.FudeLotNo(parcel_)) +
           "）";
  }
  std::string Nth() const { return Which() + " の " + std::to_string(corner_) + " 番目の角"; }
  // The parcel's next vertex that has a line: a closed ring's repeated first vertex has none.
  bool NextVertex() {
    while (v_ < parcel_.FudeVtxCount) {
      ++v_;
      const std::int32_t at = parcel_.FudeVtxFirst + v_ - 1;
      // The points are read out of order: the record a vertex ahead needs is fetched meanwhile,
      // and the name of the one half as far.
      TFudeVtx ahead;
      if (want_.fude.VtxGet(at + kAhead, ahead)) want_.pnt.PntPrefetch(ahead.VtxPnt, 1);
      if (want_.fude.VtxGet(at + kAhead / 2, ahead)) want_.pnt.PntPrefetch(ahead.VtxPnt, 2);
      want_.fude.VtxGet(at, vtx_);
      const bool closes = v_ == parcel_.FudeVtxCount && has_ring_ &&
                          vtx_.VtxX == ring_first_.VtxX && vtx_.VtxY == ring_first_.VtxY;
      if (!closes) return true;
    }
    return false;
  }

  const std::string& display_;
  const SimaExpectation& want_;
  const PointsRead& points_;
  const bool numbered_by_file_;
  RunObserver* const observer_;
  const std::int32_t count_;
  std::int32_t k_ = 0;  // the parcel being read, 1 to count_
  std::int32_t first_ = 0;
  PointFlags named_;
  TFudeRec parcel_;
  TFudeVtx vtx_, ring_first_;
  TPntRec point_;
  bool has_ring_ = false;
  std::int32_t v_ = 0;       // its vertices compared so far
  std::int32_t corner_ = 0;  // its corners read so far
  std::string non_;
};

// After every parcel: as many as were written, and the points no corner names are the control
// points, in their order.
void CheckRest(const std::string& display, const SimaExpectation& want, std::int32_t parcels,
               std::int32_t written, const PointsRead& points, const PointFlags& named) {
  if (parcels != written)
    Differ(display, "筆の数（" + std::to_string(parcels) + "、書いたのは " +
                        std::to_string(written) + "）");
  std::int32_t next = 0;
  auto next_unnamed = [&]() -> std::optional<PointView> {
    while (next < points.Count() && named[static_cast<size_t>(next)]) ++next;
    if (next == points.Count()) return std::nullopt;
    return points.At(next++);
  };
  TTcpRec tcp;
  std::int32_t index;
  for (bool more = want.tcp.TcpFirst(tcp, index); more; more = want.tcp.TcpNext(tcp, index)) {
    const std::optional<PointView> p = next_unnamed();
    if (!p) Differ(display, "図根点 " + Cp932ToUtf8(want.tcp.TcpName(tcp)) + " がありません");
    if (p->name != want.tcp.TcpName(tcp) || p->x != tcp.TcpX || p->y != tcp.TcpY)
      Differ(display, "図根点（書くはずの点 " + Shown(want.tcp.TcpName(tcp), tcp.TcpY, tcp.TcpX) +
                          "、ファイルの点 " + Shown(p->name, p->y, p->x) + "）");
  }
  if (const std::optional<PointView> p = next_unnamed())
    Differ(display, "どの角も図根点でもない点 " + Shown(p->name, p->y, p->x));
}

// The file read whole, record after record: nothing of it is kept but its points, which the
// corners after them name. A file Zelko wrote gives every A01 before the first D00.
class Verifier : public SimaRecords {
 public:
  Verifier(const std::string& display, const SimaExpectation& want)
      : display_(display), want_(want), parcels_(display, want, points_, false) {}

  void Title(std::string_view title) override {
    if (title != want_.title) Differ(display_, "G00 の題名");
    titled_ = true;
  }
  void Point(const SimaPointRecord& p) override { points_.Add(p); }
  void Parcel(const SimaParcelRecord& got) override { parcels_.Parcel(got); }
  void Corner(const SimaCornerRecord& c) override { parcels_.Corner(c); }
  void ParcelEnd() override { parcels_.ParcelEnd(); }
  void Skipped(std::string_view tag) override {
    Differ(display_, "書いていないレコード " + std::string(tag));
  }

  void Finish() {
    if (!titled_) Differ(display_, "G00 の題名");
    CheckRest(display_, want_, parcels_.Last(), parcels_.Count(), points_, parcels_.Named());
  }

 private:
  const std::string& display_;
  const SimaExpectation& want_;
  PointsInOrder points_;
  ParcelChecker parcels_;
  bool titled_ = false;
};

// --- The file in parts ---

struct ByteRange {
  std::int64_t begin, end;
};

// A part of the points: the file's head with its title, or A01 records only, numbered on from
// the first as Zelko numbers them.
class PointsPart : public SimaRecords {
 public:
  PointsPart(bool head, ByteRange range) : head_(head) {
    // Room enough at once: a city's A01 line has some 45 bytes.
    read.Reserve(static_cast<size_t>(range.end - range.begin) / 24);
  }
  void Title(std::string_view title) override {
    if (!head_) throw InDoubt{};
    this->title = title;
  }
  void Point(const SimaPointRecord& p) override {
    if (read.Count() == 0) first = p.number;
    if (p.number != first + read.Count()) throw InDoubt{};
    read.Add(p);
  }
  void Parcel(const SimaParcelRecord&) override { throw InDoubt{}; }
  void Corner(const SimaCornerRecord&) override { throw InDoubt{}; }
  void ParcelEnd() override { throw InDoubt{}; }
  void Skipped(std::string_view) override { throw InDoubt{}; }

  ReadPoints read;
  std::int32_t first = 0;   // the first A01's number
  bool zelko_file = false;  // as the head tells
  std::optional<std::string> title;

 private:
  const bool head_;
};

// The points of every part, numbered 1 to n in file order.
class PointsInParts : public PointsRead {
 public:
  // False where the parts do not number their points 1 to n.
  bool Join(const std::vector<PointsPart>& parts) {
    for (const PointsPart& part : parts) {
      if (part.read.Count() == 0) continue;
      if (part.first != count_ + 1) return false;
      starts_.push_back(count_);
      parts_.push_back(&part.read);
      count_ += part.read.Count();
    }
    starts_.push_back(count_);
    for (std::int32_t place = 0, part = 0; place < count_; place += kBlock) {
      while (starts_[static_cast<size_t>(part) + 1] <= place) ++part;
      part_of_block_.push_back(part);
    }
    return true;
  }
  std::int32_t Place(std::int32_t number) const override {
    return number >= 1 && number <= count_ ? number - 1 : -1;
  }
  // A corner's point is looked up a million times, in no order a search's branches could guess:
  // from the part its block of places begins in, a step or two on.
  PointView At(std::int32_t place) const override {
    auto part = static_cast<size_t>(part_of_block_[static_cast<size_t>(place / kBlock)]);
    while (starts_[part + 1] <= place) ++part;
    return parts_[part]->At(place - starts_[part]);
  }
  std::int32_t Count() const override { return count_; }

 private:
  static constexpr std::int32_t kBlock = 1024;
  std::vector<std::int32_t> starts_;  // each part's first place, and the count after the last
  std::vector<const ReadPoints*> parts_;
  std::vector<std::int32_t> part_of_block_;  // by place / kBlock
  std::int32_t count_ = 0;
};

// A part of the parcels: D00 blocks only, from one of a D00.
class ParcelsPart : public SimaRecords {
 public:
  ParcelsPart(const std::string& display, const SimaExpectation& want, const PointsRead& points)
      : parcels(display, want, points, true) {}
  void Point(const SimaPointRecord&) override { throw InDoubt{}; }
  void Title(std::string_view) override { throw InDoubt{}; }
  void Parcel(const SimaParcelRecord& got) override { parcels.Parcel(got); }
  void Corner(const SimaCornerRecord& c) override { parcels.Corner(c); }
  void ParcelEnd() override { parcels.ParcelEnd(); }
  void Skipped(std::string_view) override { throw InDoubt{}; }

  ParcelChecker parcels;
};

// A file in parts: its points in parts that begin at an A01 (the first at the file's head),
// then its parcels in parts that begin at a D00.
struct PartPlan {
  std::vector<ByteRange> points, parcels;
};

// About `size` / `part_bytes` parts, none where that is one; cut where the line after the cut
// begins, so that no part begins in a record.
std::optional<PartPlan> PlanParts(ByteSource& source, const std::string& display,
                                  std::int64_t size, std::int64_t part_bytes) {
  const std::int64_t n = std::min(kMostParts, size / part_bytes);
  if (n < 2) return std::nullopt;
  static constexpr std::string_view kCuts[] = {"A01,", "D00,"};
  constexpr int kParcel = 1;
  std::vector<std::int64_t> at{0};
  std::vector<int> tag{0};
  for (std::int64_t i = 1; i < n; ++i) {
    const std::int64_t from = size * i / n;
    if (from <= at.back()) continue;
    const SimaLineStart cut = FindSimaLine(source, display, from, size, kCuts);
    if (cut.tag < 0) break;
    at.push_back(cut.offset);
    tag.push_back(cut.tag);
  }
  at.push_back(size);
  // The last part that begins with points holds the first D00: it is cut there too.
  size_t t = 0;
  while (t + 1 < tag.size() && tag[t + 1] != kParcel) ++t;
  static constexpr std::string_view kParcels[] = {"D00,"};
  const std::int64_t first_parcel =
      FindSimaLine(source, display, at[t], at[t + 1], kParcels).offset;
  PartPlan plan;
  for (size_t j = 0; j < t; ++j) plan.points.push_back({at[j], at[j + 1]});
  if (first_parcel > at[t]) plan.points.push_back({at[t], first_parcel});
  if (first_parcel < at[t + 1]) plan.parcels.push_back({first_parcel, at[t + 1]});
  for (size_t j = t + 1; j + 1 < at.size(); ++j) plan.parcels.push_back({at[j], at[j + 1]});
  if (plan.points.empty()) return std::nullopt;  // no head
  return plan;
}

// The parts of a file and what was found in them, shared by the threads that read them: the
// points parts first, then, once every one of them is read and their points joined, the
// parcels parts, whose corners name those points.
class PartsRead {
 public:
  PartsRead(FileSystem& files, const std::string& path, const std::string& display,
            const SimaExpectation& want, const PartPlan& plan)
      : files_(files), path_(path), display_(display), want_(want), plan_(plan),
        points_left_(plan.points.size()) {
    points_.reserve(plan.points.size());
    for (size_t i = 0; i < plan.points.size(); ++i) points_.emplace_back(i == 0, plan.points[i]);
    parcels_.reserve(plan.parcels.size());
    for (size_t i = 0; i < plan.parcels.size(); ++i) parcels_.emplace_back(display, want, joined_);
  }

  // A thread's share: a part after the other until none is left or one has failed.
  void Work(const std::atomic<bool>& stop) {
    std::unique_ptr<ByteSource> source = files_.OpenForReading(path_);
    if (!source) return Fail();
    SimaPartReader reader;
    const size_t points = plan_.points.size();
    for (size_t i = next_++; i < points + plan_.parcels.size(); i = next_++) {
      if (stop || failed_) return;
      if (i < points) {
        PointsPart& part = points_[i];
        try {
          part.zelko_file = reader.Read(*source, plan_.points[i].begin, plan_.points[i].end,
                                        i > 0, display_, part);
        } catch (...) {
          Fail();
        }
        PointsPartDone();
        continue;
      }
      if (!WaitForPoints(stop)) return;
      ParcelsPart& part = parcels_[i - points];
      try {
        reader.Read(*source, plan_.parcels[i - points].begin, plan_.parcels[i - points].end,
                    true, display_, part);
      } catch (...) {
        return Fail();
      }
      done_ += part.parcels.Parcels();
    }
  }

  std::int64_t Done() const { return done_; }

  // After every thread's Work: the file is as it should be but for its control points; they are
  // compared here. False where a part failed, or the parts leave a doubt.
  bool Finish() {
    if (failed_) return false;
    // Each part's parcels follow those of the part before, and none is missing at the end.
    std::int32_t next = 1;
    PointFlags named;
    for (const ParcelsPart& part : parcels_) {
      const ParcelChecker& p = part.parcels;
      if (p.Parcels() == 0 || p.First() != next) return false;
      next = p.Last() + 1;
      named.Join(p.Named());
    }
    const std::int32_t written = ParcelsWritten(want_);
    if (next - 1 != written) return false;
    CheckRest(display_, want_, next - 1, written, joined_, named);
    return true;
  }

 private:
  void Fail() {
    const std::lock_guard<std::mutex> lock(mutex_);
    failed_ = true;
    points_read_.notify_all();
  }
  // The last points part read: the head says the file is Zelko's and gives its title, and the
  // parts number their points 1 to n.
  void PointsPartDone() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (--points_left_ != 0) return;
    const PointsPart& head = points_.front();
    if (!head.zelko_file || head.title != want_.title || !joined_.Join(points_)) failed_ = true;
    points_read_.notify_all();
  }
  bool WaitForPoints(const std::atomic<bool>& stop) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (points_left_ != 0 && !failed_ && !stop)
      points_read_.wait_for(lock, std::chrono::milliseconds(20));
    return points_left_ == 0 && !failed_ && !stop;
  }

  FileSystem& files_;
  const std::string& path_;
  const std::string& display_;
  const SimaExpectation& want_;
  const PartPlan& plan_;
  std::vector<PointsPart> points_;
  PointsInParts joined_;  // of points_, once they are read
  std::vector<ParcelsPart> parcels_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> failed_{false};
  std::atomic<std::int64_t> done_{0};
  std::mutex mutex_;
  std::condition_variable points_read_;
  size_t points_left_;
};

// The file read in parts on threads of their own, compared as when it is read whole: how many
// parts, or 0 where it was not read so (a small file) or its parts left a doubt.
size_t VerifyInParts(FileSystem& files, const std::string& path, const std::string& display,
                     const SimaExpectation& want, ByteSource& source) {
  const std::int64_t size = source.Size();
  if (size < 0 || size > std::int64_t{1} << 31) return 0;  // places are 32-bit
  std::optional<PartPlan> plan;
  try {
    plan = PlanParts(source, display, size, want.part_bytes > 0 ? want.part_bytes : kPartBytes);
  } catch (const ZelkoError&) {
    return 0;
  }
  if (!plan) return 0;
  PartsRead parts(files, path, display, want, *plan);
  {
    // Two threads at least: where the machine has one core, the cost is small.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, kMostThreads);
    std::vector<std::unique_ptr<BackgroundTask>> tasks;
    for (unsigned t = 0; t < threads && t < plan->points.size() + plan->parcels.size(); ++t)
      tasks.push_back(std::make_unique<BackgroundTask>(
          [&parts](const std::atomic<bool>& stop) { parts.Work(stop); }));
    const std::int64_t total = ParcelsWritten(want);
    for (auto& task : tasks)
      task->Wait([&] {
        if (want.observer != nullptr) want.observer->ReportChunk(kStage, parts.Done(), total);
      });
  }
  if (!parts.Finish()) return 0;
  return plan->points.size() + plan->parcels.size();
}

}  // namespace

size_t VerifySima(FileSystem& files, const std::string& path, const std::string& display,
                  const SimaExpectation& want) {
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) throw MakeIoError(IoOp::kRead, path, errno);
  if (const size_t parts = VerifyInParts(files, path, display, want, *source)) return parts;
  // Read whole, record after record, the first difference is the one named.
  if (!source->Seek(0)) throw MakeIoError(IoOp::kRead, path, errno);
  Verifier verifier(display, want);
  ReadSima(std::move(source), display, verifier);
  verifier.Finish();
  return 1;
}

}  // namespace zelko
