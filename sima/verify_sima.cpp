#include "sima/verify_sima.h"

#include <cerrno>
#include <unordered_map>

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "sima/read_sima.h"

namespace zelko {
namespace {

std::string Shown(std::string_view name, std::int32_t y, std::int32_t x) {
  std::string text = Cp932ToUtf8(name) + " ";
  AppendMetres(text, y);
  text += ',';
  AppendMetres(text, x);
  return text;
}

// Compares each record as it is read: nothing of the file is kept but its points, which the
// corners after them name. A file Zelko wrote gives every A01 before the first D00.
class Verifier : public SimaRecords {
 public:
  Verifier(const std::string& display, const SimaExpectation& want)
      : display_(display), want_(want) {
    count_ = want.parcels ? static_cast<std::int32_t>(want.parcels->size()) : want.fude.FudeCount();
  }

  void Title(std::string_view title) override {
    if (title != want_.title) Differ("G00 の題名");
    titled_ = true;
  }

  void Point(const SimaPointRecord& p) override {
    const std::int32_t at = static_cast<std::int32_t>(points_.size());
    points_.push_back({p.x, p.y, static_cast<std::int32_t>(names_.size()),
                       static_cast<std::int32_t>(p.name.size()), false});
    names_ += p.name;
    // Zelko numbers its points 1 to n: a table by number, where a number beyond that is kept
    // aside.
    if (p.number >= 0 && p.number <= kDirect) {
      if (static_cast<size_t>(p.number) >= by_number_.size())
        by_number_.resize(static_cast<size_t>(p.number) + 1, -1);
      by_number_[static_cast<size_t>(p.number)] = at;
    } else {
      beyond_[p.number] = at;
    }
  }

  void Parcel(const SimaParcelRecord& got) override {
    ++k_;
    if (want_.observer != nullptr) {
      want_.observer->PumpMessages();
      want_.observer->ReportProgress("SIMAファイルの検証", k_, count_);
    }
    if (k_ > count_) Differ("筆の数（書いたのは " + std::to_string(count_) + "）");
    const std::int32_t index = want_.parcels ? (*want_.parcels)[static_cast<size_t>(k_ - 1)] : k_;
    want_.fude.FudeGet(index, parcel_);
    if (got.number != k_ || got.lot != want_.fude.FudeLotNo(parcel_) ||
        got.oaza != parcel_.FudeOaza || got.koaza != parcel_.FudeKoaza)
      Differ(Which() + " の D00 か大字・小字");
    has_ring_ = want_.fude.VtxGet(parcel_.FudeLastRing, ring_first_);
    v_ = 0;
    corner_ = 0;
  }

  void Corner(const SimaCornerRecord& c) override {
    ++corner_;
    if (!NextVertex()) Differ(Nth() + "は書いていません");
    const std::int32_t at = Find(c.number);
    if (at < 0) Differ(Nth() + "の点がありません");
    Stored& p = points_[static_cast<size_t>(at)];
    p.named = true;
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
    if (!name_ok) Differ(Nth() + "の B01 の点名");
    const std::string_view stored = Name(p);
    if (stored != name || p.x != want.x || p.y != want.y)
      Differ(Nth() + "（書くはずの点 " + Shown(name, want.y, want.x) + "、ファイルの点 " +
             Shown(stored, p.y, p.x) + "）");
  }

  void ParcelEnd() override {
    ++corner_;
    if (NextVertex()) Differ(Nth() + "がありません");
  }

  void Skipped(std::string_view tag) override { Differ("書いていないレコード " + std::string(tag)); }

  // After the file: every parcel was there, and the points no corner names are the control
  // points, in their order.
  void Finish() {
    if (!titled_) Differ("G00 の題名");
    if (k_ != count_)
      Differ("筆の数（" + std::to_string(k_) + "、書いたのは " + std::to_string(count_) + "）");
    size_t next = 0;
    auto next_unnamed = [&]() -> const Stored* {
      while (next < points_.size() && points_[next].named) ++next;
      return next < points_.size() ? &points_[next++] : nullptr;
    };
    TTcpRec tcp;
    std::int32_t index;
    for (bool more = want_.tcp.TcpFirst(tcp, index); more; more = want_.tcp.TcpNext(tcp, index)) {
      const Stored* p = next_unnamed();
      if (p == nullptr) Differ("図根点 " + Cp932ToUtf8(want_.tcp.TcpName(tcp)) + " がありません");
      if (Name(*p) != want_.tcp.TcpName(tcp) || p->x != tcp.TcpX || p->y != tcp.TcpY)
        Differ("図根点（書くはずの点 " + Shown(want_.tcp.TcpName(tcp), tcp.TcpY, tcp.TcpX) +
               "、ファイルの点 " + Shown(Name(*p), p->y, p->x) + "）");
    }
    if (const Stored* p = next_unnamed())
      Differ("どの角も図根点でもない点 " + Shown(Name(*p), p->y, p->x));
  }

 private:
  static constexpr std::int32_t kDirect = 1 << 24;
  static constexpr std::int32_t kAhead = 8;
  struct Stored {
    std::int32_t x, y;
    std::int32_t name_at, name_size;
    bool named;
  };

  [[noreturn]] void Differ(const std::string& what) const {
    throw ZelkoError("SIMA ファイル " + display_ + " を読み返すと、書いた表と違います: " + what);
  }
  // Messages are made only for a difference: a city's million corners need none.
  std::string Which() const {
    return "筆 " + std::to_string(k_) + "（地番 " + Cp932ToUtf8(want_.fude.FudeLotNo(parcel_)) +
           "）";
  }
  std::string Nth() const { return Which() + " の " + std::to_string(corner_) + " 番目の角"; }
  std::string_view Name(const Stored& p) const {
    return std::string_view(names_).substr(static_cast<size_t>(p.name_at),
                                           static_cast<size_t>(p.name_size));
  }
  std::int32_t Find(std::int32_t number) const {
    if (number >= 0 && number <= kDirect)
      return static_cast<size_t>(number) < by_number_.size()
                 ? by_number_[static_cast<size_t>(number)]
                 : -1;
    const auto it = beyond_.find(number);
    return it == beyond_.end() ? -1 : it->second;
  }
  // The parcel's next vertex that has a line: a closed ring's repeated first vertex has none.
  bool NextVertex() {
    while (v_ < parcel_.FudeVtxCount) {
      ++v_;
      const std::int32_t at = parcel_.FudeVtxFirst + v_ - 1;
      // The points are read out of order: the one a vertex ahead needs is fetched meanwhile.
      TFudeVtx ahead;
      if (want_.fude.VtxGet(at + kAhead, ahead)) want_.pnt.PntPrefetch(ahead.VtxPnt, 1);
      want_.fude.VtxGet(at, vtx_);
      const bool closes = v_ == parcel_.FudeVtxCount && has_ring_ &&
                          vtx_.VtxX == ring_first_.VtxX && vtx_.VtxY == ring_first_.VtxY;
      if (!closes) return true;
    }
    return false;
  }

  const std::string& display_;
  const SimaExpectation& want_;
  std::int32_t count_ = 0;
  std::vector<Stored> points_;
  std::string names_;
  std::vector<std::int32_t> by_number_;
  std::unordered_map<std::int32_t, std::int32_t> beyond_;
  std::int32_t k_ = 0;  // the parcel being read, 1 to count_
  TFudeRec parcel_;
  TFudeVtx vtx_, ring_first_;
  TPntRec point_;
  bool has_ring_ = false;
  bool titled_ = false;
  std::int32_t v_ = 0;       // its vertices compared so far
  std::int32_t corner_ = 0;  // its corners read so far
  std::string non_;
};

}  // namespace

void VerifySima(FileSystem& files, const std::string& path, const std::string& display,
                const SimaExpectation& want) {
  std::unique_ptr<ByteSource> source = files.OpenForReading(path);
  if (!source) throw MakeIoError(IoOp::kRead, path, errno);
  Verifier verifier(display, want);
  ReadSima(std::move(source), display, verifier);
  verifier.Finish();
}

}  // namespace zelko
