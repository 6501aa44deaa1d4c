/*
 * Turns command-line words into one DistrictParams, has WriteDistrict write the files and prints
 * the counts it returns. Options are applied from left to right, so a later one overrides an
 * earlier one for the same field. Bad usage leaves the nested lambdas as a UsageExit that GenMain
 * catches, while a ZelkoError from writing is reported in Generate itself as status 1.
 */
#include "tools/gen/gen_main.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "tools/gen/district.h"

namespace zelko::gen {
namespace {

// Ends the command line's reading with a usage error; GenMain turns it into exit status 2.
struct UsageExit {};

const char kUsage[] =
    "Usage: zelko-gen --out DIR [--preset sample|city] [--blocks-x N] [--blocks-y N]\n"
    "                 [--rows N] [--cols N] [--road-points N] [--controls N] [--offsets N] "
    "[--missing N]\n"
    "                 [--all-near] [--shared-every N] [--band-points N] [--outside N]\n"
    "                 [--xml] [--seed N]\n"
    "--xml also writes the district as one registry map XML sheet, district.xml;\n"
    "--outside N makes every N-th parcel's lot one of 地区外.\n";

int Generate(const std::vector<std::string>& args, std::ostream& out_stream, std::ostream& err) {
  DistrictParams p;
  std::string out;
  const size_t argc = args.size();
  for (size_t i = 0; i < argc; ++i) {
    std::string_view a = args[i];
    // Moves i onto the option's value, so the loop's own ++i then steps past both words.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageExit();
      return args[++i];
    };
    // A count or seed: the whole text a number of its type, none negative; else a usage error.
    auto parsed = [&]<class T>(T& field) {
      std::string text = value();
      // from_chars stops at the first character that does not fit: "12x" parses as 12 with end at
      // the x, which the end check rejects. An empty text fails through ec. The unsigned seed
      // takes no minus sign at all, so the test below zero matters for the int fields.
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), field);
      if (ec != std::errc() || end != text.data() + text.size() || field < 0) {
        err << "zelko-gen: " << a << " needs a whole number, not '" << text << "'\n";
        throw UsageExit();
      }
    };
    auto number = [&]() {
      int n = 0;
      parsed(n);
      return n;
    };
    // Returns before the check for --out, so help needs no directory.
    if (a == "--help" || a == "-h") {
      out_stream << kUsage;
      return 0;
    }
    if (a == "--out")
      out = value();
    else if (a == "--preset") {
      std::string preset = value();
      // A preset sets just the fields listed here, so --rows must follow "city" to change it,
      // while --seed may stand on either side. "sample" is accepted and changes nothing. The city
      // has 40 * 25 blocks of 10 * 20 parcels.
      if (preset == "city") {
        // About 200,000 parcels and 1.4 million vertex lines.
        p.blocks_x = 40;
        p.blocks_y = 25;
        p.rows = 10;
        p.cols = 20;
        p.road_points = 50;
        p.controls = 2000;
        p.offsets = 3000;
        p.missing = 500;
        p.registered_areas = false;  // the benchmark's city stays as it was measured
      } else if (preset != "sample") {
        throw UsageExit();
      }
    } else if (a == "--blocks-x")
      p.blocks_x = number();
    else if (a == "--blocks-y")
      p.blocks_y = number();
    else if (a == "--rows")
      p.rows = number();
    else if (a == "--cols")
      p.cols = number();
    else if (a == "--controls")
      p.controls = number();
    else if (a == "--road-points")
      p.road_points = number();
    else if (a == "--offsets")
      p.offsets = number();
    else if (a == "--missing")
      p.missing = number();
    else if (a == "--all-near")
      p.all_near = true;
    else if (a == "--shared-every")
      p.shared_every = number();
    else if (a == "--band-points")
      p.band_points = number();
    else if (a == "--outside")
      p.outside = number();
    else if (a == "--xml")
      p.xml = true;
    else if (a == "--seed")
      parsed(p.seed);
    else
      throw UsageExit();
  }
  if (out.empty()) throw UsageExit();
  try {
    // With an error code, a directory that cannot be made raises no filesystem_error, which the
    // catch below would not take; the failure shows when WriteDistrict creates its files there.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    auto s = WriteDistrict(out, p);
    out_stream << s.parcels << " parcels, " << s.vertex_lines << " vertex lines, " << s.points
               << " boundary points, " << s.controls << " control points in " << out << '\n';
  } catch (const ZelkoError& e) {
    err << "zelko-gen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

// A usage error prints kUsage to err, after the more specific line if a number was malformed.
int GenMain(const std::vector<std::string>& args, std::ostream& out_stream, std::ostream& err) {
  try {
    return Generate(args, out_stream, err);
  } catch (const UsageExit&) {
    err << kUsage;
    return 2;
  }
}

}  // namespace zelko::gen
