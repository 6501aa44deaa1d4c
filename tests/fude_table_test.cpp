/*
 * Exercises the table of parcels and their vertices through its public calls, plus the cutting of
 * names to length. Parcels and vertices are both numbered from 1, and vertex numbers run on across
 * parcels instead of restarting. The fixture's helpers add parcels and vertices to one fresh table
 * per test, and a walk with VtxFirst and VtxNext reads a parcel's vertices back by index.
 */
#include "tables/fude_table.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/test_util.h"

namespace zelko {
namespace {

class FudeTableTest : public ::testing::Test {
 protected:
  std::int32_t AddParcel(std::string_view lot = "1-1") {
    TFudeRec rec;
    return fude_.FudeAdd(rec, 3, 7, lot);
  }
  void AddVtx(std::int32_t parcel, std::int32_t x, std::int32_t y) {
    TFudeVtx v;
    v.VtxX = x;
    v.VtxY = y;
    std::int32_t index;
    EXPECT_TRUE(fude_.FudeAddVtx(parcel, v, index));
  }
  // Returns the table-wide vertex indexes of one parcel in walking order. A parcel without
  // vertices gives an empty list because VtxFirst returns false; an index that names no parcel
  // throws.
  std::vector<std::int32_t> Walk(std::int32_t parcel) {
    std::vector<std::int32_t> indexes;
    TFudeVtx v;
    std::int32_t i;
    for (bool more = fude_.VtxFirst(parcel, v, i); more; more = fude_.VtxNext(parcel, v, i))
      indexes.push_back(i);
    return indexes;
  }
  FudeTable fude_;
};

TEST_F(FudeTableTest, EmptyTable) {
  TFudeRec r;
  std::int32_t index;
  EXPECT_FALSE(fude_.FudeFirst(r, index));
  EXPECT_FALSE(fude_.FudeGet(1, r));
}

TEST_F(FudeTableTest, AddFillsTheCallersRecord) {
  TFudeRec rec;
  // Stale values put in on purpose: FudeAdd must zero the count and last ring in the caller's
  // record as well as store the parcel.
  rec.FudeVtxCount = 99;
  rec.FudeLastRing = 5;
  EXPECT_EQ(fude_.FudeAdd(rec, 3, 7, std::string(300, 'L')), 1);
  EXPECT_EQ(rec.FudeVtxCount, 0);
  EXPECT_EQ(rec.FudeLastRing, 0);
  TFudeRec stored;
  ASSERT_TRUE(fude_.FudeGet(1, stored));
  EXPECT_EQ(fude_.FudeLotNo(stored), std::string(255, 'L'));
  EXPECT_EQ(stored.FudeOaza, 3);
  EXPECT_EQ(stored.FudeKoaza, 7);
  EXPECT_EQ(Walk(1), std::vector<std::int32_t>{});
}

// Names and lots are cut at 255 bytes, but never inside a double-byte character.
TEST(CutNameTest, CutsAtACharacterBoundary) {
  std::string kanji;
  for (int i = 0; i < 200; ++i) kanji += "\x92\x6E";  // 地, whose second byte is ASCII 'n'
  std::string kana(300, '\xB1');                      // half-width ｱ: one byte each
  struct Case {
    std::string name;
    size_t length;
  } cases[] = {
      {std::string(300, 'N'), 255},
      {kanji, 254},        // 127 characters; the 128th would be cut in half
      {"A" + kanji, 255},  // 1 + 127 characters
      {kana, 255},
      {std::string(255, 'N'), 255},
  };
  for (const Case& c : cases) EXPECT_EQ(CutName(c.name), c.name.substr(0, c.length));
}

TEST_F(FudeTableTest, Vertices) {
  std::int32_t a = AddParcel();
  AddVtx(a, 5000, -3000);
  TFudeRec r;
  ASSERT_TRUE(fude_.FudeGet(a, r));
  EXPECT_EQ(r.FudeVtxFirst, 1);
  EXPECT_EQ(r.FudeVtxCount, 1);
  TFudeVtx v;
  ASSERT_TRUE(fude_.VtxGet(1, v));
  EXPECT_EQ(std::vector<std::int32_t>({v.VtxX, v.VtxY}), std::vector<std::int32_t>({5000, -3000}));
  std::int32_t b = AddParcel();
  for (int i = 0; i < 3; ++i) AddVtx(b, i, i);
  // Parcel a took vertex 1, so b's three vertices are 2, 3 and 4.
  EXPECT_EQ(Walk(b), (std::vector<std::int32_t>{2, 3, 4}));
}

TEST_F(FudeTableTest, BadParcelIndexIsAnErrorAndKeepsTheCursor) {
  std::int32_t a = AddParcel();
  AddVtx(a, 1, 1);
  AddVtx(a, 2, 2);
  TFudeVtx v;
  std::int32_t i;
  ASSERT_TRUE(fude_.VtxFirst(a, v, i));
  try {
    // Only one parcel exists, so a + 1 is just past the end.
    fude_.VtxNext(a + 1, v, i);
    ADD_FAILURE() << "no error";
  } catch (const ZelkoError& e) {
    EXPECT_STREQ(e.what(), "FudeInxPosがおかしい");
  }
  ASSERT_TRUE(fude_.VtxNext(a, v, i));  // the cursor did not move
  EXPECT_EQ(i, 2);
  // Parcel numbers start at 1, so 0 is rejected too.
  EXPECT_THROW(Walk(0), ZelkoError);
}

TEST_F(FudeTableTest, GrowthKeepsRecords) {
  for (int p = 1; p <= 1001; ++p) {
    std::int32_t index = AddParcel(std::to_string(p));
    // One vertex per parcel keeps vertex and parcel numbers equal, which is why walking parcel
    // 1000 must give exactly vertex 1000.
    AddVtx(index, p, -p);
  }
  TFudeRec r;
  ASSERT_TRUE(fude_.FudeGet(1000, r));
  EXPECT_EQ(fude_.FudeLotNo(r), "1000");
  ASSERT_TRUE(fude_.FudeGet(1001, r));
  EXPECT_EQ(fude_.FudeLotNo(r), "1001");
  EXPECT_EQ(Walk(1000), std::vector<std::int32_t>{1000});
}

TEST_F(FudeTableTest, ParcelsWithMoreVerticesThanSixteenBitsCount) {
  std::int32_t a = AddParcel();
  // 40000 is above 32767, so a signed 16-bit count would wrap negative.
  for (int i = 0; i < 40000; ++i) AddVtx(a, i, 0);
  TFudeRec r;
  ASSERT_TRUE(fude_.FudeGet(a, r));
  EXPECT_EQ(r.FudeVtxCount, 40000);
  EXPECT_EQ(Walk(a).size(), 40000u);
}

}  // namespace
}  // namespace zelko
