/*
 * Carries the tables of a map from local into surveyed coordinates, group by group, and writes the
 * report on it. FitTables gives parcels, boundary points and control points a group, turns the
 * common points into pairs for the groups they touch, fits the transformations, and works out the
 * new positions before it writes them back. The order matters: the groups, the pairs and the
 * corner test all rest on the old coordinates. WriteFitReport prints the returned FitReport as
 * CSV. Tables count from 1 and hold whole millimetres, while the transformations work in metres.
 */
#include "fit/fit_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/csv_fields.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/numbers.h"

namespace zelko {
namespace {

double Metres(std::int32_t mm) { return mm / 1000.0; }

// Rounds to the nearest millimetre. The negated comparison also catches NaN, which would slip past
// a plain greater-or-equal test; casting a value beyond the int32 range, about 2147 km, would be
// undefined.
std::int32_t Mm(double metres) {
  const double mm = std::round(metres * 1000);
  if (!(std::fabs(mm) < std::numeric_limits<std::int32_t>::max()))
    throw ZelkoError("共通点で合わせた座標が大きすぎます（" + std::to_string(metres) + " m）");
  return static_cast<std::int32_t>(mm);
}

struct Moved {
  std::int32_t x, y;
};

Moved Apply(const Transform& t, std::int32_t x, std::int32_t y) {
  double X, Y;
  t.Apply(Metres(x), Metres(y), X, Y);
  return {Mm(X), Mm(Y)};
}

// The first group whose extent holds the position, else the first group.
std::int32_t GroupAt(const std::vector<FitGroup>& groups, std::int32_t x, std::int32_t y) {
  // Edges belong to the extent, so a position on a shared edge goes to the earlier group. Group 0
  // is the answer when nothing fits, so `groups` must not be empty.
  for (size_t g = 0; g < groups.size(); ++g) {
    const FitGroup& e = groups[g];
    if (e.has_extent && e.min_x <= x && x <= e.max_x && e.min_y <= y && y <= e.max_y)
      return static_cast<std::int32_t>(g);
  }
  return 0;
}

std::string GroupName(const FitOptions& options, const FitGroup& group) {
  return group.name.empty() ? options.sheet : "図郭 " + group.name;
}

// "X,Y" in metres, northing first, as surveyors write a position.
std::string SurveyPair(std::int32_t x, std::int32_t y) {
  std::string text;
  AppendMetres(text, y);
  text += ',';
  AppendMetres(text, x);
  return text;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

// Changes `tables` in place. Too few common points in a group, pairs that determine no
// transformation and a residual over the limit all throw before any position is changed.
FitReport FitTables(SurveyTables& tables, const std::vector<FitGroup>& groups,
                    const std::vector<CommonPoint>& common, const FitOptions& options,
                    ErrorLog& log) {
  FudeTable& fude = tables.fude;
  PntTable& pnt = tables.pnt;
  TcpTable& tcp = tables.tcp;
  const std::int32_t parcels = fude.FudeCount();
  const std::int32_t points = pnt.PntCount();
  const std::int32_t controls = tcp.TcpCount();

  // Each parcel's group: the first that lists it.
  std::vector<std::int32_t> group_of(static_cast<size_t>(parcels) + 1, -1);
  std::int32_t all_group = -1;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].all && all_group < 0) all_group = static_cast<std::int32_t>(g);
    for (std::int32_t p : groups[g].parcels) {
      // Parcel numbers outside the table are passed over. A parcel listed twice by one group
      // changes nothing; listed by a second group, it stays with the first and is logged.
      if (p < 1 || p > parcels) continue;
      std::int32_t& of = group_of[static_cast<size_t>(p)];
      if (of < 0) {
        of = static_cast<std::int32_t>(g);
      } else if (of != static_cast<std::int32_t>(g)) {
        TFudeRec rec;
        fude.FudeGet(p, rec);
        log.LogError(Utf8ToCp932("筆が二つの図郭にあります（先の図郭 " + groups[of].name +
                                 " で合わせます）"),
                     Utf8ToCp932("図郭 " + groups[g].name), std::string(fude.FudeLotNo(rec)), "",
                     "", "");
      }
    }
  }
  // A parcel that no group lists goes to the first group marked `all`; without one, to the group
  // around its first corner; without a corner, to group 0. After this loop no parcel is left at
  // -1, so group_of can be used as an index.
  for (std::int32_t p = 1; p <= parcels; ++p) {
    std::int32_t& of = group_of[static_cast<size_t>(p)];
    if (of >= 0) continue;
    TFudeRec rec;
    TFudeVtx first;
    fude.FudeGet(p, rec);
    of = all_group >= 0 ? all_group
         : fude.VtxGet(rec.FudeVtxFirst, first) ? GroupAt(groups, first.VtxX, first.VtxY)
                                                 : 0;
  }

  // Each boundary point's groups: those of the parcels on it, else the one its place is in.
  std::vector<std::int32_t> point_group(static_cast<size_t>(points) + 1, -1);
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> further;  // a second group on
  for (std::int32_t p = 1; p <= parcels; ++p) {
    TFudeRec rec;
    fude.FudeGet(p, rec);
    const std::int32_t g = group_of[static_cast<size_t>(p)];
    for (std::int32_t v = rec.FudeVtxFirst; v < rec.FudeVtxFirst + rec.FudeVtxCount; ++v) {
      TFudeVtx vtx;
      fude.VtxGet(v, vtx);
      if (vtx.VtxPnt <= 0 || vtx.VtxPnt > points) continue;
      // The lowest-numbered parcel on a point settles its first group, and other groups go to
      // `further` once each. With parcels 1, 2 and 3 in groups 0, 1 and 1 around point 7,
      // point_group[7] is 0 and further[7] holds just 1.
      std::int32_t& first = point_group[static_cast<size_t>(vtx.VtxPnt)];
      if (first < 0) {
        first = g;
      } else if (first != g) {
        std::vector<std::int32_t>& more = further[vtx.VtxPnt];
        if (std::find(more.begin(), more.end(), g) == more.end()) more.push_back(g);
      }
    }
  }
  // The group search and the pairing both use the position that PntDeliveredXY gives for
  // use_attr_xy, so they agree on where a point lies.
  auto local_of_point = [&](std::int32_t i) {
    TPntRec rec;
    pnt.PntGet(i, rec);
    const DeliveredXY at = PntDeliveredXY(rec, options.use_attr_xy);
    return std::pair(at.x, at.y);
  };
  for (std::int32_t i = 1; i <= points; ++i)
    if (point_group[static_cast<size_t>(i)] < 0) {
      const auto [x, y] = local_of_point(i);
      point_group[static_cast<size_t>(i)] = GroupAt(groups, x, y);
    }
  auto groups_of_point = [&](std::int32_t i) {
    std::vector<std::int32_t> list{point_group[static_cast<size_t>(i)]};
    if (const auto it = further.find(i); it != further.end())
      list.insert(list.end(), it->second.begin(), it->second.end());
    return list;
  };
  std::vector<std::int32_t> control_group(static_cast<size_t>(controls) + 1, 0);
  for (std::int32_t i = 1; i <= controls; ++i) {
    TTcpRec rec;
    tcp.TcpGet(i, rec);
    control_group[static_cast<size_t>(i)] = GroupAt(groups, rec.TcpX, rec.TcpY);
  }

  // The common points by group: matched by name to the boundary and control points.
  std::set<std::string_view> names;
  for (const CommonPoint& c : common)
    if (!c.by_position) names.insert(c.name);
  std::unordered_map<std::string_view, std::vector<std::int32_t>> boundary_named, control_named;
  for (std::int32_t i = 1; i <= points; ++i) {
    TPntRec rec;
    pnt.PntGet(i, rec);
    if (names.count(pnt.PntName(rec))) boundary_named[pnt.PntName(rec)].push_back(i);
  }
  for (std::int32_t i = 1; i <= controls; ++i) {
    TTcpRec rec;
    tcp.TcpGet(i, rec);
    if (names.count(tcp.TcpName(rec))) control_named[tcp.TcpName(rec)].push_back(i);
  }
  struct Labelled {
    FitPair pair;
    std::string label;  // UTF-8
  };
  std::vector<std::vector<Labelled>> pairs(groups.size());
  FitReport report;
  auto add = [&](std::int32_t g, std::int32_t x, std::int32_t y, const CommonPoint& c,
                 const std::string& label) {
    pairs[static_cast<size_t>(g)].push_back(
        {{Metres(x), Metres(y), Metres(c.x), Metres(c.y)}, label});
  };
  for (const CommonPoint& c : common) {
    // A pair of positions needs no point of the map, so it is never counted as unmatched.
    if (c.by_position) {
      add(GroupAt(groups, c.local_x, c.local_y), c.local_x, c.local_y, c,
          SurveyPair(c.local_x, c.local_y));
      continue;
    }
    const std::string label = Cp932ToUtf8(c.name);
    bool found = false;
    // A name can match several points, and a point can belong to several groups; each combination
    // gives a pair. A common point on the border of two sheets thus helps to fit both.
    if (const auto it = boundary_named.find(c.name); it != boundary_named.end())
      for (std::int32_t i : it->second) {
        const auto [x, y] = local_of_point(i);
        for (std::int32_t g : groups_of_point(i)) add(g, x, y, c, label);
        found = true;
      }
    if (const auto it = control_named.find(c.name); it != control_named.end())
      for (std::int32_t i : it->second) {
        TTcpRec rec;
        tcp.TcpGet(i, rec);
        add(control_group[static_cast<size_t>(i)], rec.TcpX, rec.TcpY, c, label);
        found = true;
      }
    if (!found) ++report.unmatched;
  }

  // Each group's transformation; a group without a parcel or point needs none.
  std::vector<bool> used(groups.size(), false);
  for (std::int32_t p = 1; p <= parcels; ++p) used[static_cast<size_t>(group_of[static_cast<size_t>(p)])] = true;
  for (std::int32_t i = 1; i <= points; ++i) used[static_cast<size_t>(point_group[static_cast<size_t>(i)])] = true;
  for (std::int32_t i = 1; i <= controls; ++i) used[static_cast<size_t>(control_group[static_cast<size_t>(i)])] = true;
  std::vector<Transform> transforms(groups.size());
  const int needed = FitMinimumPoints(options.model);
  const char* const model_name = options.model == FitModel::kHelmert ? "helmert" : "affine";
  for (size_t g = 0; g < groups.size(); ++g) {
    // A skipped group keeps the default transformation, which leaves positions as they are. Pairs
    // alone are enough for a group to be fitted, and it must then have the needed number of them
    // too.
    if (!used[g] && pairs[g].empty()) continue;
    const std::vector<Labelled>& list = pairs[g];
    const std::string name = GroupName(options, groups[g]);
    if (static_cast<int>(list.size()) < needed)
      throw ZelkoError(name + " の共通点は " + std::to_string(list.size()) + " 点です。" +
                       model_name + " で合わせるには " + std::to_string(needed) +
                       " 点以上が要ります");
    std::vector<FitPair> fit_pairs;
    for (const Labelled& l : list) fit_pairs.push_back(l.pair);
    const std::optional<FitResult> fit = FitPairs(options.model, fit_pairs);
    if (!fit)
      throw ZelkoError(name + " の共通点では変換が決まりません（" +
                       (options.model == FitModel::kHelmert ? "同じ位置に重なっています"
                                                            : "一直線に並んでいます") +
                       "）");
    transforms[g] = fit->transform;
    report.groups.push_back({groups[g].name, options.model, static_cast<std::int32_t>(list.size()),
                             fit->transform, fit->rmse});
    report.worst_rmse = std::max(report.worst_rmse, fit->rmse);
    // The report follows the surveyors' axes, X north and Y east, while the fit has x east, so dy
    // goes into the first place and dx into the second.
    for (size_t i = 0; i < list.size(); ++i)
      report.residuals.push_back({groups[g].name, list[i].label, fit->dy[i], fit->dx[i],
                                  std::hypot(fit->dx[i], fit->dy[i])});
  }
  // Worst first, as the check below looks at front() alone; equal distances keep the order of
  // groups and pairs.
  std::stable_sort(report.residuals.begin(), report.residuals.end(),
                   [](const FitReport::Residual& a, const FitReport::Residual& b) {
                     return a.distance > b.distance;
                   });
  // A limit of 0 or less turns the check off. The distance is rounded to whole millimetres first,
  // so with a limit of 50 a residual of 0.0504 m passes and one of 0.0506 m, rounded to 51, does
  // not.
  if (options.max_residual > 0 && !report.residuals.empty() &&
      Mm(report.residuals.front().distance) > options.max_residual) {
    const FitReport::Residual& worst = report.residuals.front();
    throw ZelkoError("共通点 " + worst.point + " の残差が " +
                     std::to_string(Mm(worst.distance)) + " mm で、上限 " +
                     std::to_string(options.max_residual) + " mm を超えています（" +
                     (worst.group.empty() ? options.sheet : "図郭 " + worst.group) +
                     "）。その点の座標か名前を確かめてください");
  }

  // Every new position first, from the old ones; then the moves.
  std::vector<Moved> point_at(static_cast<size_t>(points) + 1), attr_at(point_at.size());
  // A point in several groups gets the mean of what their transformations give. Results at x 1000
  // and 1007 with the same y give 2007 / 2 = 1003.5, rounded to 1004, and an `apart` of 7, which
  // is logged when the tolerance is below 7.
  for (std::int32_t i = 1; i <= points; ++i) {
    TPntRec rec;
    pnt.PntGet(i, rec);
    const std::vector<std::int32_t> of = groups_of_point(i);
    double x = 0, y = 0, ax = 0, ay = 0;
    Moved first{};
    std::int64_t apart = 0;
    for (size_t k = 0; k < of.size(); ++k) {
      const Transform& t = transforms[static_cast<size_t>(of[k])];
      // Both coordinate sets of the point are moved by the same transformation, whichever is
      // delivered, so they stay in one system.
      const Moved m = Apply(t, rec.PntX, rec.PntY), a = Apply(t, rec.PntAttrX, rec.PntAttrY);
      x += m.x, y += m.y, ax += a.x, ay += a.y;
      if (k == 0) first = m;
      const std::int64_t d = std::llround(std::hypot(m.x - first.x, m.y - first.y));
      apart = std::max(apart, d);
    }
    const double n = static_cast<double>(of.size());
    point_at[static_cast<size_t>(i)] = {static_cast<std::int32_t>(std::llround(x / n)),
                                        static_cast<std::int32_t>(std::llround(y / n))};
    attr_at[static_cast<size_t>(i)] = {static_cast<std::int32_t>(std::llround(ax / n)),
                                       static_cast<std::int32_t>(std::llround(ay / n))};
    if (of.size() > 1 && apart > options.tolerance) {
      std::string where;
      AppendMetresPair(where, point_at[static_cast<size_t>(i)].x, point_at[static_cast<size_t>(i)].y);
      log.LogError(Utf8ToCp932("二つの図郭で合わせた筆界点の位置が " + std::to_string(apart) +
                               " mm 離れています（中点に置きます）"),
                   std::string(pnt.PntName(rec)), "", "", where, "");
    }
  }
  std::vector<Moved> vertex_at(static_cast<size_t>(fude.VtxCount()) + 1);
  for (std::int32_t p = 1; p <= parcels; ++p) {
    TFudeRec rec;
    fude.FudeGet(p, rec);
    const Transform& t = transforms[static_cast<size_t>(group_of[static_cast<size_t>(p)])];
    for (std::int32_t v = rec.FudeVtxFirst; v < rec.FudeVtxFirst + rec.FudeVtxCount; ++v) {
      TFudeVtx vtx;
      fude.VtxGet(v, vtx);
      // The test is for exact equality of the old coordinates. A corner 1 mm off its point goes by
      // its own parcel's transformation, while one on the point takes the point's mean, which is
      // how neighbouring parcels of two groups keep a common corner.
      TPntRec point;
      // A corner on its point stays on it, wherever the point's groups put it.
      if (vtx.VtxPnt > 0 && pnt.PntGet(vtx.VtxPnt, point) && point.PntX == vtx.VtxX &&
          point.PntY == vtx.VtxY)
        vertex_at[static_cast<size_t>(v)] = point_at[static_cast<size_t>(vtx.VtxPnt)];
      else
        vertex_at[static_cast<size_t>(v)] = Apply(t, vtx.VtxX, vtx.VtxY);
    }
  }
  std::vector<Moved> control_at(static_cast<size_t>(controls) + 1);
  for (std::int32_t i = 1; i <= controls; ++i) {
    TTcpRec rec;
    tcp.TcpGet(i, rec);
    control_at[static_cast<size_t>(i)] =
        Apply(transforms[static_cast<size_t>(control_group[static_cast<size_t>(i)])], rec.TcpX,
              rec.TcpY);
  }
  // Problem positions are moved straight away, as nothing after this reads the old ones. A problem
  // without a parcel of the table goes by group 0.
  for (JoinProblem& problem : tables.problems.list) {
    const std::int32_t g = problem.parcel >= 1 && problem.parcel <= parcels
                               ? group_of[static_cast<size_t>(problem.parcel)]
                               : 0;
    const Moved m = Apply(transforms[static_cast<size_t>(g)], problem.x, problem.y);
    problem.x = m.x;
    problem.y = m.y;
  }

  // These writes start once the last Apply is done, because Mm can throw there and would otherwise
  // leave a table half moved.
  for (std::int32_t i = 1; i <= points; ++i) {
    const Moved& m = point_at[static_cast<size_t>(i)];
    const Moved& a = attr_at[static_cast<size_t>(i)];
    pnt.PntMove(i, m.x, m.y, a.x, a.y);
  }
  for (std::int32_t v = 1; v <= fude.VtxCount(); ++v)
    fude.VtxMove(v, vertex_at[static_cast<size_t>(v)].x, vertex_at[static_cast<size_t>(v)].y);
  for (std::int32_t i = 1; i <= controls; ++i)
    tcp.TcpMove(i, control_at[static_cast<size_t>(i)].x, control_at[static_cast<size_t>(i)].y);
  return report;
}

// Writes two tables with an empty line between them: a row for each fitted group, then a row for
// each residual in the order of the report. Group and point names are UTF-8 in the report and are
// turned into Shift-JIS here.
void WriteFitReport(TextWriter& out, FileSystem& files, const std::string& path,
                    const FitReport& report) {
  out.CreateReplacing(files, path);
  out.WriteLine(Utf8ToCp932(
      "図郭,モデル,共通点数,尺度,回転角（度）,移動量X,移動量Y,a,b,c,d,e,f,RMSE（m）"));
  for (const FitReport::Group& g : report.groups) {
    const Transform& t = g.transform;
    std::string row;
    AppendCsvField(row, Utf8ToCp932(g.name));
    row += g.model == FitModel::kHelmert ? ",helmert," : ",affine,";
    row += std::to_string(g.points);
    // Both kinds of row fill the 14 columns of the heading: Helmert leaves the six coefficients
    // empty, affine the scale and the rotation. The shift X is f and the shift Y is c, since X is
    // the northing in the heading but the easting in Transform.
    if (g.model == FitModel::kHelmert)
      row += "," + Fixed(t.Scale(), 9) + "," + Fixed(t.RotationDegrees(), 6) + "," +
             Fixed(t.f, 3) + "," + Fixed(t.c, 3) + ",,,,,,";
    else
      row += ",,," + Fixed(t.f, 3) + "," + Fixed(t.c, 3) + "," + Fixed(t.a, 9) + "," +
             Fixed(t.b, 9) + "," + Fixed(t.c, 3) + "," + Fixed(t.d, 9) + "," + Fixed(t.e, 9) +
             "," + Fixed(t.f, 3);
    row += "," + Fixed(g.rmse, 4);
    out.WriteLine(row);
  }
  out.WriteLine("");
  out.WriteLine(Utf8ToCp932("図郭,共通点,残差X（m）,残差Y（m）,残差（m）"));
  for (const FitReport::Residual& r : report.residuals) {
    std::string row;
    AppendCsvField(row, Utf8ToCp932(r.group));
    row += ',';
    AppendCsvField(row, Utf8ToCp932(r.point));
    row += "," + Fixed(r.dx, 4) + "," + Fixed(r.dy, 4) + "," + Fixed(r.distance, 4);
    out.WriteLine(row);
  }
  out.Close();
}

}  // namespace zelko
