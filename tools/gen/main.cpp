// zelko-gen: writes a made-up district as three MIF/MID pairs, for the bundled sample data, the
// tests and the benchmark.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "tools/gen/district.h"

namespace {

const char kUsage[] =
    "Usage: zelko-gen --out DIR [--preset sample|city] [--blocks-x N] [--blocks-y N]\n"
    "                 [--rows N] [--cols N] [--road-points N] [--controls N] [--offsets N] "
    "[--missing N]\n"
    "                 [--all-near] [--seed N]\n";

}  // namespace

int main(int argc, char** argv) {
  zelko::gen::DistrictParams p;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    // A count or seed: the whole text a number of its type, none negative; else a usage error.
    auto parsed = [&]<class T>(T& field) {
      std::string text = value();
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), field);
      if (ec != std::errc() || end != text.data() + text.size() || field < 0) {
        std::cerr << "zelko-gen: " << a << " needs a whole number, not '" << text << "'\n"
                  << kUsage;
        std::exit(2);
      }
    };
    auto number = [&]() {
      int n = 0;
      parsed(n);
      return n;
    };
    if (a == "--out")
      out = value();
    else if (a == "--preset") {
      std::string preset = value();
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
      } else if (preset != "sample") {
        std::cerr << kUsage;
        return 2;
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
    else if (a == "--seed")
      parsed(p.seed);
    else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (out.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    auto s = zelko::gen::WriteDistrict(out, p);
    std::cout << s.parcels << " parcels, " << s.vertex_lines << " vertex lines, " << s.points
              << " boundary points, " << s.controls << " control points in " << out << '\n';
  } catch (const zelko::ZelkoError& e) {
    std::cerr << "zelko-gen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
