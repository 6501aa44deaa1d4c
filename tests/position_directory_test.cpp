#include "tables/position_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "tables/position_key.h"

namespace zelko {
namespace {

// The first key at or past an X, for the near search's run: the same place as halving the whole
// list, for every spread of keys (shared X values and shared positions included) and every X,
// out to and past the ends of the 32-bit range.
TEST(PositionDirectoryTest, FirstAtOrPastXIsTheLowerBound) {
  std::mt19937 rng(11);
  const std::int64_t kMin = -2147483647 - 1, kMax = 2147483647;
  struct Case {
    const char* what;
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
  } cases[] = {{"empty", {}}, {"one", {{5, 5}}}, {"spread", {}}, {"shared", {}}, {"extremes", {}}};
  for (int i = 0; i < 3000; ++i) {
    cases[2].points.push_back({static_cast<std::int32_t>(rng() % 200000) - 100000, i});
    cases[3].points.push_back({static_cast<std::int32_t>(rng() % 50) * 400, i % 7});
    cases[4].points.push_back(
        {i % 2 ? static_cast<std::int32_t>(kMax - i) : static_cast<std::int32_t>(kMin + i), 0});
  }
  for (const Case& c : cases) {
    PositionKeys keys;
    for (auto [x, y] : c.points) keys.push_back(PositionKey(x, y));
    std::sort(keys.begin(), keys.end());
    PositionDirectory directory;
    directory.Build(keys);
    std::vector<std::int64_t> xs = {kMin - 401, kMin,     kMin + 1, -1,        0,
                                    1,          kMax - 1, kMax,     kMax + 401};
    for (std::uint64_t key : keys)
      for (std::int64_t d : {-1, 0, 1}) xs.push_back(PositionX(key) + d);
    for (int i = 0; i < 2000; ++i) xs.push_back(static_cast<std::int32_t>(rng()));
    for (std::int64_t x : xs) {
      auto want = std::find_if(keys.begin(), keys.end(),
                               [x](std::uint64_t key) { return PositionX(key) >= x; });
      ASSERT_EQ(directory.FirstAtOrPastX(keys, x) - keys.cbegin(), want - keys.begin())
          << c.what << " " << x;
    }
  }
}

// The exact lookup: every key's own index, and 0 for the positions around each key and across
// the range that are not there; with shared positions, the first of them. Dense grids (a
// city's columns of one X) fill the hash with near-identical keys.
TEST(PositionDirectoryTest, FindGivesTheKeysIndex) {
  std::mt19937 rng(5);
  std::vector<PositionKeys> cases(5);
  cases[1] = {PositionKey(5, 5)};
  for (std::int32_t i = 0; i < 4000; ++i) {
    cases[2].push_back(
        PositionKey(static_cast<std::int32_t>(rng()), static_cast<std::int32_t>(rng())));
    cases[3].push_back(PositionKey(i / 60 * 12000, i % 60 * 12000));
    cases[4].push_back(PositionKey(i % 2 ? 2147483647 - i : -2147483647 - 1 + i, i % 3));
  }
  cases[4].push_back(cases[4].front());  // one shared position
  for (PositionKeys& keys : cases) {
    std::sort(keys.begin(), keys.end());
    PositionDirectory directory;
    directory.Build(keys);
    std::vector<std::uint64_t> wanted = {0, ~std::uint64_t{0}, PositionKey(0, 0)};
    for (std::uint64_t key : keys)
      for (std::uint64_t d : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1} << 32})
        wanted.insert(wanted.end(), {key + d, key - d});
    for (std::uint64_t key : wanted) {
      auto first = std::lower_bound(keys.begin(), keys.end(), key);
      const std::int32_t want = first != keys.end() && *first == key
                                    ? static_cast<std::int32_t>(first - keys.begin()) + 1
                                    : 0;
      ASSERT_EQ(directory.Find(keys, key), want) << keys.size() << " " << key;
    }
  }
}

}  // namespace
}  // namespace zelko
