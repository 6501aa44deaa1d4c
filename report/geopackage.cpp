/*
 * Writes parcels, boundary points, control points and problem places as the layers of a
 * GeoPackage, an SQLite database with prescribed tables. WriteGeoPackage builds it in a scratch
 * file: core tables and reference system first, then the rows of the layers, then their indexes
 * and registration, and last the copy through the caller's writer. Each layer is a FeatureTable,
 * filled by binding a geometry, binding the attributes from parameter 3 on, and adding the row;
 * Finish ends the filling. One geometry object serves all the layers in turn, and the rows go in
 * within a single transaction.
 */
#include "report/geopackage.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/encoding.h"
#include "platform/file_names.h"
#include "platform/scratch_file.h"
#include "report/area_table.h"
#include "report/gpkg_geometry.h"
#include "report/gpkg_rtree.h"
#include "report/sqlite_db.h"
#include "sima/sima_points.h"
#include "tables/plane_zone.h"

namespace zelko {
namespace {

using Point = GpkgGeometry::Point;

// The srs_id of the undefined cartesian system among the core rows, used when no plane zone is
// given.
constexpr std::int32_t kUndefinedCartesian = -1;
constexpr std::string_view kStage = "GeoPackage";

// Describes a layer for FeatureTable. The order of `columns` fixes the parameter numbers in the
// Write and Bind functions: the first attribute is parameter 3, after fid and geom.
struct Layer {
  const char* table;       // ASCII, for SQL without quoting troubles
  const char* identifier;  // what a GIS shows
  const char* geometry;    // its geometry type
  const char* columns;     // after fid and geom
};

// Each layer's columns keep the names of the problem layer and the area table.
constexpr Layer kParcels = {
    "parcels", "筆", "MULTIPOLYGON",
    "\"地番\" TEXT, \"大字\" MEDIUMINT, \"小字\" MEDIUMINT, \"丁目\" MEDIUMINT, \"予備\" MEDIUMINT, "
    "\"大字名\" TEXT, \"丁目名\" TEXT, \"小字名\" TEXT, \"面積\" REAL, \"筆界点数\" MEDIUMINT"};
constexpr Layer kPoints = {"points", "筆界点", "POINT",
                           "\"番号\" MEDIUMINT, \"点名\" TEXT, \"点なし\" BOOLEAN"};
constexpr Layer kControls = {"control_points", "基準点", "POINT",
                             "\"番号\" MEDIUMINT, \"点名\" TEXT"};
// Only the columns of this entry are used: the two problem layers share them, so that BindProblem
// can fill a row of either.
constexpr Layer kProblemColumns = {
    nullptr, nullptr, nullptr,
    "\"種別\" TEXT, \"距離\" MEDIUMINT, \"筆界点名\" TEXT, \"大字\" MEDIUMINT, \"小字\" MEDIUMINT, "
    "\"筆数\" MEDIUMINT, \"地番\" TEXT, \"行\" MEDIUMINT"};
constexpr Layer kProblems = {"problems", "問題箇所", "POINT", kProblemColumns.columns};
constexpr Layer kProblemLines = {"problem_lines", "問題箇所（点への線）", "LINESTRING",
                                 kProblemColumns.columns};

// The tables every GeoPackage has, with the reference systems it must hold.
constexpr std::string_view kCoreTables = R"(
PRAGMA application_id = 1196444487;
PRAGMA user_version = 10200;
CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER NOT NULL PRIMARY KEY,
  organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL,
  definition TEXT NOT NULL, description TEXT);
CREATE TABLE gpkg_contents (table_name TEXT NOT NULL PRIMARY KEY, data_type TEXT NOT NULL,
  identifier TEXT UNIQUE, description TEXT DEFAULT '',
  last_change DATETIME NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
  min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, srs_id INTEGER,
  CONSTRAINT fk_gc_r_srs_id FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys(srs_id));
CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL,
  geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL,
  m TINYINT NOT NULL, CONSTRAINT pk_geom_cols PRIMARY KEY (table_name, column_name),
  CONSTRAINT uk_gc_table_name UNIQUE (table_name),
  CONSTRAINT fk_gc_tn FOREIGN KEY (table_name) REFERENCES gpkg_contents(table_name),
  CONSTRAINT fk_gc_srs FOREIGN KEY (srs_id) REFERENCES gpkg_spatial_ref_sys (srs_id));
CREATE TABLE gpkg_extensions (table_name TEXT, column_name TEXT, extension_name TEXT NOT NULL,
  definition TEXT NOT NULL, scope TEXT NOT NULL,
  CONSTRAINT ge_tce UNIQUE (table_name, column_name, extension_name));
INSERT INTO gpkg_spatial_ref_sys VALUES
  ('Undefined cartesian SRS', -1, 'NONE', -1, 'undefined', 'undefined cartesian coordinate reference system'),
  ('Undefined geographic SRS', 0, 'NONE', 0, 'undefined', 'undefined geographic coordinate reference system'),
  ('WGS 84 geodetic', 4326, 'EPSG', 4326, 'GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563,AUTHORITY["EPSG","7030"]],AUTHORITY["EPSG","6326"]],PRIMEM["Greenwich",0,AUTHORITY["EPSG","8901"]],UNIT["degree",0.0174532925199433,AUTHORITY["EPSG","9122"]],AXIS["Latitude",NORTH],AXIS["Longitude",EAST],AUTHORITY["EPSG","4326"]]', 'longitude/latitude coordinates in decimal degrees on the WGS 84 spheroid');
)";

// One feature table being filled: its rows, their spatial index and its extent.
class FeatureTable {
 public:
  // Makes the layer's table and its empty R-tree, then prepares the insert. `attributes` must
  // equal the number of columns in the layer, because the INSERT names no columns and needs a
  // value for each: the parcels' 10 give 12 parameters with fid and geom.
  FeatureTable(SqliteDb& db, const Layer& layer, std::int32_t srs_id, int attributes)
      : db_(db), layer_(layer), srs_id_(srs_id) {
    const std::string t = layer.table;
    db.Exec("CREATE TABLE \"" + t + "\" (fid INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, " +
            "geom " + layer.geometry + ", " + layer.columns + ");" +
            "CREATE VIRTUAL TABLE \"rtree_" + t + "_geom\" USING rtree(id, minx, maxx, miny, maxy);");
    std::string insert = "INSERT INTO \"" + t + "\" VALUES (?, ?";
    for (int i = 0; i < attributes; ++i) insert += ", ?";
    insert += ")";
    insert_.emplace(db, insert);
  }

  SqliteStatement& Row() { return *insert_; }
  // Binds the feature's number and geometry: the row's attributes are bound from 3 on.
  void BindGeometry(const GpkgGeometry& g) {
    // Numbers the features from 1 and sets the fid explicitly, so that the index entry made in Add
    // carries the same id. The count moves here, so call this once for each Add.
    insert_->Bind(1, static_cast<std::int64_t>(++count_));
    insert_->BindBlob(2, g.Bytes());
    // Kept until Add, since the geometry object is refilled for the next feature.
    envelope_ = g.Envelope();
  }
  // Inserts the row bound; its envelope waits for the index.
  void Add() {
    insert_->Run();
    boxes_.push_back({count_, envelope_});
    extent_.Add(envelope_);
  }

  // Registers the table, its extent and its index; the triggers that keep the index as a GIS
  // edits the layer come after the rows, which were indexed here.
  void Finish(RunObserver& observer) {
    // Ends the insert statement. Row, BindGeometry and Add must not be called after this, as the
    // optional is then empty.
    insert_.reset();
    const std::string t = layer_.table;
    // The index is filled in one go from the collected boxes, which are handed over and leave the
    // member empty.
    FillRtree(db_, "rtree_" + t + "_geom", std::exchange(boxes_, {}), observer);
    SqliteStatement contents(db_,
                             "INSERT INTO gpkg_contents (table_name, data_type, identifier, "
                             "min_x, min_y, max_x, max_y, srs_id) VALUES (?, 'features', ?, ?, ?, "
                             "?, ?, ?)");
    contents.BindText(1, t);
    contents.BindText(2, layer_.identifier);
    // A layer without features, such as one for a survey with no control points, has no extent:
    // its four bounds are NULL rather than made-up numbers.
    if (extent_.Empty()) {
      for (int i = 3; i <= 6; ++i) contents.BindNull(i);
    } else {
      contents.Bind(3, extent_.min_x);
      contents.Bind(4, extent_.min_y);
      contents.Bind(5, extent_.max_x);
      contents.Bind(6, extent_.max_y);
    }
    contents.Bind(7, static_cast<std::int64_t>(srs_id_));
    contents.Run();
    // The two zeros say that the geometries carry neither z nor m values.
    SqliteStatement columns(db_, "INSERT INTO gpkg_geometry_columns VALUES (?, 'geom', ?, ?, 0, 0)");
    columns.BindText(1, t);
    columns.BindText(2, layer_.geometry);
    columns.Bind(3, static_cast<std::int64_t>(srs_id_));
    columns.Run();
    // The triggers call ST_ functions that SQLite itself does not have and would fire on every
    // insert. Made last, they leave the rows written here alone and serve only later edits.
    db_.Exec("INSERT INTO gpkg_extensions VALUES ('" + t +
             "', 'geom', 'gpkg_rtree_index', "
             "'http://www.geopackage.org/spec120/#extension_rtree', 'write-only');" +
             IndexTriggers(t));
  }

  std::int32_t Count() const { return count_; }

 private:
  // The GeoPackage's own triggers for an R-tree index over "geom".
  static std::string IndexTriggers(const std::string& t) {
    const std::string r = "\"rtree_" + t + "_geom\"", q = "\"" + t + "\"";
    const std::string box = "ST_MinX(NEW.geom), ST_MaxX(NEW.geom), ST_MinY(NEW.geom), "
                            "ST_MaxY(NEW.geom)";
    // An update is split four ways, by whether the fid changed and whether the new geometry is
    // usable. With the same fid the entry is replaced or deleted; with a changed fid the old entry
    // goes, and the new one is written or cleared as well. For example, moving feature 7 to fid 9
    // with its geometry deletes entry 7 and writes entry 9.
    return "CREATE TRIGGER \"rtree_" + t + "_geom_insert\" AFTER INSERT ON " + q +
           " WHEN (new.geom NOT NULL AND NOT ST_IsEmpty(NEW.geom)) BEGIN INSERT OR REPLACE INTO " +
           r + " VALUES (NEW.fid, " + box + "); END;" +
           "CREATE TRIGGER \"rtree_" + t + "_geom_update1\" AFTER UPDATE OF geom ON " + q +
           " WHEN OLD.fid = NEW.fid AND (NEW.geom NOTNULL AND NOT ST_IsEmpty(NEW.geom)) BEGIN "
           "INSERT OR REPLACE INTO " + r + " VALUES (NEW.fid, " + box + "); END;" +
           "CREATE TRIGGER \"rtree_" + t + "_geom_update2\" AFTER UPDATE OF geom ON " + q +
           " WHEN OLD.fid = NEW.fid AND (NEW.geom ISNULL OR ST_IsEmpty(NEW.geom)) BEGIN "
           "DELETE FROM " + r + " WHERE id = OLD.fid; END;" +
           "CREATE TRIGGER \"rtree_" + t + "_geom_update3\" AFTER UPDATE ON " + q +
           " WHEN OLD.fid != NEW.fid AND (NEW.geom NOTNULL AND NOT ST_IsEmpty(NEW.geom)) BEGIN "
           "DELETE FROM " + r + " WHERE id = OLD.fid; INSERT OR REPLACE INTO " + r +
           " VALUES (NEW.fid, " + box + "); END;" +
           "CREATE TRIGGER \"rtree_" + t + "_geom_update4\" AFTER UPDATE ON " + q +
           " WHEN OLD.fid != NEW.fid AND (NEW.geom ISNULL OR ST_IsEmpty(NEW.geom)) BEGIN "
           "DELETE FROM " + r + " WHERE id IN (OLD.fid, NEW.fid); END;" +
           "CREATE TRIGGER \"rtree_" + t + "_geom_delete\" AFTER DELETE ON " + q +
           " WHEN old.geom NOT NULL BEGIN DELETE FROM " + r + " WHERE id = OLD.fid; END;";
  }

  SqliteDb& db_;
  // A reference, so the layer must outlive the table; those passed here are constants of this
  // namespace.
  const Layer& layer_;
  std::int32_t srs_id_;
  std::optional<SqliteStatement> insert_;
  std::vector<RtreeEntry> boxes_;
  std::int32_t count_ = 0;
  // The first is the box of the row now bound, the second the union of the boxes of the rows
  // added.
  GpkgEnvelope envelope_, extent_;
};

// Stores a missing name as NULL, so that a GIS can tell it from text; other text is converted from
// Shift-JIS to the UTF-8 that the database holds.
void BindTextOrNull(SqliteStatement& row, int index, std::string_view sjis) {
  if (sjis.empty())
    row.BindNull(index);
  else
    row.BindText(index, Cp932ToUtf8(sjis));
}

// Each parcel's rings as polygons: an outline with the holes whose outline it is.
void WriteParcels(FeatureTable& table, GpkgGeometry& geometry, const GeoPackageLayers& in,
                  RunObserver& observer) {
  // Takes the same corner places as the delivered points, so that the polygons, their areas and
  // the points layer agree.
  ParcelAreas areas(in.tables.fude, {&in.tables.pnt, in.use_attr_xy});
  std::vector<GpkgGeometry::Polygon> polygons;
  // For each ring, the polygon it began, or -1 for a hole or an empty ring.
  std::vector<std::int32_t> polygon_of;
  SqliteStatement& row = table.Row();
  const std::int32_t count = in.tables.fude.FudeCount();
  for (std::int32_t index = 1; index <= count; ++index) {
    observer.PumpMessages();
    // Parcels make up the first half of the progress, hence the doubled total; WritePoints reports
    // the second half.
    observer.ReportProgress(kStage, index, 2 * static_cast<std::int64_t>(count));
    TFudeRec parcel;
    in.tables.fude.FudeGet(index, parcel);
    // Must run before the rings and holes are read: they belong to the parcel last given to Of.
    const std::int64_t area = areas.Of(parcel);
    const auto& rings = areas.LastRings();
    const auto& hole_of = areas.LastHoleOf();
    polygons.clear();
    polygon_of.assign(rings.size(), -1);
    for (size_t r = 0; r < rings.size(); ++r) {
      if (rings[r].empty()) continue;
      GpkgGeometry::Ring ring;
      ring.reserve(rings[r].size() + 1);
      for (const ParcelAreas::Vertex& v : rings[r])
        ring.push_back({static_cast<std::int32_t>(v.x), static_cast<std::int32_t>(v.y)});
      // A polygon's ring has to end on its first point, which the rings from ParcelAreas may or
      // may not do. A ring of one corner equals its own end, so it needs the size test to get its
      // closing point.
      if (ring.front().x != ring.back().x || ring.front().y != ring.back().y ||
          ring.size() == 1)
        ring.push_back(ring.front());
      // A hole names its outline by ring number, which is turned into a polygon number here. With
      // an outline, a hole in it and an island in the hole, hole_of is -1, 0, -1: rings 0 and 1
      // form polygon 0 and ring 2 starts polygon 1. A hole's outline comes earlier in the list, so
      // its entry is already set.
      const std::int32_t outline = hole_of[r] >= 0 ? polygon_of[static_cast<size_t>(hole_of[r])]
                                                   : -1;
      if (outline >= 0) {
        polygons[static_cast<size_t>(outline)].push_back(std::move(ring));
      } else {
        polygon_of[r] = static_cast<std::int32_t>(polygons.size());
        polygons.push_back({std::move(ring)});
      }
    }
    // A parcel whose rings are all empty still gets its row, so the layer has as many features as
    // there are parcels.
    geometry.MakeMultiPolygon(polygons);
    table.BindGeometry(geometry);
    row.BindText(3, Cp932ToUtf8(in.tables.fude.FudeLotNo(parcel)));
    row.Bind(4, static_cast<std::int64_t>(parcel.FudeOaza));
    row.Bind(5, static_cast<std::int64_t>(parcel.FudeKoaza));
    const DistrictDetails& d = in.tables.districts.Of(index);
    row.Bind(6, static_cast<std::int64_t>(d.chome));
    row.Bind(7, static_cast<std::int64_t>(d.spare));
    BindTextOrNull(row, 8, d.oaza_name);
    BindTextOrNull(row, 9, d.chome_name);
    BindTextOrNull(row, 10, d.koaza_name);
    // From units of 0.0001 m² to square metres: 1234567 becomes 123.4567.
    row.Bind(11, static_cast<double>(area) / 10000.0);
    row.Bind(12, static_cast<std::int64_t>(in.tables.fude.FudeCornerCount(parcel)));
    table.Add();
  }
}

void WritePoints(FeatureTable& points, FeatureTable& controls, GpkgGeometry& geometry,
                 const GeoPackageLayers& in, RunObserver& observer) {
  // Points are at most the corners: the second half of the progress runs over them.
  const std::int64_t parcels = in.tables.fude.FudeCount();
  // At least 1, as it divides the progress below. With 100 parcels and 400 corners, point 200
  // reports 100 + 100 * 200 / 400 = 150 of 200; a number above the corner count is held at the
  // end.
  const std::int64_t corners = std::max<std::int64_t>(in.tables.fude.VtxCount(), 1);
  ForEachSimaPoint(in.tables, in.use_attr_xy, [&](const DeliveredPoint& p) {
    observer.PumpMessages();
    observer.ReportProgress(kStage, parcels + parcels * std::min<std::int64_t>(p.number, corners) /
                                                  corners,
                            2 * parcels);
    // One pass over the points feeds both layers, each with its own insert statement and its own
    // fids.
    FeatureTable& table = p.kind == DeliveredKind::kControl ? controls : points;
    geometry.MakePoint({p.x, p.y});
    table.BindGeometry(geometry);
    SqliteStatement& row = table.Row();
    row.Bind(3, static_cast<std::int64_t>(p.number));
    row.BindText(4, Cp932ToUtf8(p.name));
    // Only the points layer has 点なし; the control layer's insert ends at parameter 4.
    if (p.kind != DeliveredKind::kControl)
      row.Bind(5, static_cast<std::int64_t>(p.kind == DeliveredKind::kNone ? 1 : 0));
    table.Add();
  });
}

// Binds the eight attributes that the point and line layers share; the caller binds the geometry
// and adds the row.
void BindProblem(SqliteStatement& row, const ProblemCorner& c) {
  // Indexed by the value of the kind, so the order must follow the enumerators of ProblemKind, and
  // a new kind needs a text here.
  static const char* const kKinds[] = {"近傍", "なし", "未使用"};
  row.BindText(3, kKinds[static_cast<int>(c.kind)]);
  row.Bind(4, static_cast<std::int64_t>(c.distance));
  BindTextOrNull(row, 5, c.point_name);
  row.Bind(6, static_cast<std::int64_t>(c.oaza));
  row.Bind(7, static_cast<std::int64_t>(c.koaza));
  row.Bind(8, static_cast<std::int64_t>(c.lots.size()));
  std::string lots;
  for (const std::string& lot : c.lots) {
    // The separator is converted to Shift-JIS because the lots are in it; the joined text is then
    // converted to UTF-8 once. Two lots 5-1 and 5-2 give 5-1、5-2, with 筆数 2.
    if (!lots.empty()) lots += Utf8ToCp932("、");
    lots += lot;
  }
  BindTextOrNull(row, 9, lots);
  row.Bind(10, static_cast<std::int64_t>(c.line));
}

void WriteProblems(FeatureTable& problems, FeatureTable& lines, GpkgGeometry& geometry,
                   const GeoPackageLayers& in) {
  for (const ProblemCorner& c : in.problems) {
    geometry.MakePoint({c.x, c.y});
    problems.BindGeometry(geometry);
    BindProblem(problems.Row(), c);
    problems.Add();
    // Only a near corner gets a line, from the corner to the boundary point it lies close to; the
    // other kinds appear as points alone.
    if (c.kind != ProblemKind::kNear) continue;
    geometry.MakeLine({{c.x, c.y}, {c.point_x, c.point_y}});
    lines.BindGeometry(geometry);
    BindProblem(lines.Row(), c);
    lines.Add();
  }
}

}  // namespace

GeoPackageCounts WriteGeoPackage(TextWriter& out, FileSystem& files, const std::string& path,
                                 const GeoPackageLayers& in, RunObserver& observer) {
  const ScratchFile scratch("gpkg", ".gpkg");
  const std::string shown = "GeoPackage " + path;
  GeoPackageCounts counts;
  {
    // The inner block ends the connection and its statements before the scratch file is copied.
    SqliteDb db(scratch.Utf8Name(), shown);
    // The scratch file needs no journal: it is put in place only once it is complete.
    db.Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536;");
    db.Exec(kCoreTables);
    std::int32_t srs_id = kUndefinedCartesian;
    // Zone 0 means no known reference system. For another zone its row goes in before the layers,
    // whose entries refer to it by srs_id.
    if (in.zone != 0) {
      srs_id = PlaneZoneEpsg(in.zone);
      SqliteStatement srs(db, "INSERT INTO gpkg_spatial_ref_sys VALUES (?, ?, 'EPSG', ?, ?, ?)");
      srs.BindText(1, PlaneZoneCrsName(in.zone));
      srs.Bind(2, static_cast<std::int64_t>(srs_id));
      srs.Bind(3, static_cast<std::int64_t>(srs_id));
      srs.BindText(4, PlaneZoneCrsWkt(in.zone));
      srs.BindText(5, PlaneZoneCrsName(in.zone));
      srs.Run();
    }
    // One transaction around all the rows spares SQLite a commit for each insert.
    db.Exec("BEGIN");
    GpkgGeometry geometry(srs_id);
    FeatureTable parcels(db, kParcels, srs_id, 10);
    WriteParcels(parcels, geometry, in, observer);
    FeatureTable points(db, kPoints, srs_id, 3), controls(db, kControls, srs_id, 2);
    WritePoints(points, controls, geometry, in, observer);
    FeatureTable problems(db, kProblems, srs_id, 8), lines(db, kProblemLines, srs_id, 8);
    WriteProblems(problems, lines, geometry, in);
    // Each layer must be finished before the commit, so that its index and registration belong to
    // the same transaction as its rows.
    for (FeatureTable* table : {&parcels, &points, &controls, &problems, &lines})
      table->Finish(observer);
    db.Exec("COMMIT");
    // The lines are left out of the counts: each repeats a problem already counted as a point.
    counts = {parcels.Count(), points.Count(), controls.Count(), problems.Count()};
    // Finish has already ended the layers' insert statements; SQLite does not fully close a
    // connection while a prepared statement is open.
    db.Close();
  }
  // Reached only when the database is complete: an exception above leaves before anything is
  // copied to `out`.
  scratch.CopyThrough(out, files, path);
  return counts;
}

}  // namespace zelko
