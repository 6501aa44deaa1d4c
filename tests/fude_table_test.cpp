#include "tables/fude_table.h"

#include <gtest/gtest.h>

#include "tests/test_util.h"

namespace zelko {
namespace {

class FudeTableTest : public ::testing::Test {
 protected:
  void SetUp() override { FudeInit(); }
  void TearDown() override { FudeFree(); }
  static std::int32_t AddParcel(std::string_view lot = "1-1") {
    TFudeRec rec;
    std::int32_t index = 0;
    EXPECT_TRUE(FudeAdd(rec, 3, 0, 7, 0, lot, index));
    return index;
  }
  static void AddVtx(std::int32_t parcel, std::int32_t x, std::int32_t y) {
    TFudeVtx v;
    v.VtxX = x;
    v.VtxY = y;
    v.VtxCode = 1;
    std::int32_t index;
    EXPECT_TRUE(FudeAddVtx(parcel, v, index));
  }
  static std::vector<std::int32_t> Walk(std::int32_t parcel) {
    std::vector<std::int32_t> indexes;
    TFudeVtx v;
    std::int32_t i;
    for (bool more = VtxFirst(parcel, v, i); more; more = VtxNext(parcel, v, i))
      indexes.push_back(i);
    return indexes;
  }
  test::RecordingFrontEnd front_end_;
};

TEST_F(FudeTableTest, EmptyTable) {
  TFudeRec r;
  std::int32_t index;
  EXPECT_FALSE(FudeFirst(r, index));
  EXPECT_FALSE(FudeGet(1, r));
  EXPECT_EQ(Walk(1), std::vector<std::int32_t>{});
  EXPECT_EQ(front_end_.boxes, std::vector<std::string>{"FudeInxPosがおかしい"});
}

TEST_F(FudeTableTest, AddFillsTheCallersRecord) {
  TFudeRec rec;
  rec.FudeVtxCount = 99;
  rec.FudeMinX = 5;
  rec.FudeRsv1 = 42;
  std::int32_t index = 0;
  FudeAdd(rec, 3, 1, 7, 2, std::string(300, 'L'), index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(rec.FudeVtxCount, 0);
  EXPECT_EQ(rec.FudeMinX, 2147483647);
  EXPECT_EQ(rec.FudeMaxX, -2147483647);
  EXPECT_EQ(rec.FudeRsv1, 42);  // reserved fields travel as given
  TFudeRec stored;
  ASSERT_TRUE(FudeGet(1, stored));
  std::string lot;
  FudeLotNo(stored, lot);
  EXPECT_EQ(lot, std::string(255, 'L'));
  EXPECT_EQ(stored.FudeOaza, 3);
  EXPECT_EQ(stored.FudeKoazaSub, 2);
  EXPECT_EQ(Walk(1), std::vector<std::int32_t>{});
  EXPECT_TRUE(front_end_.boxes.empty());
}

TEST_F(FudeTableTest, VerticesAndBoundingBox) {
  std::int32_t a = AddParcel();
  AddVtx(a, 5000, -3000);
  TFudeRec r;
  ASSERT_TRUE(FudeGet(a, r));
  EXPECT_EQ(r.FudeVtxFirst, 1);
  EXPECT_EQ(r.FudeVtxCount, 1);
  EXPECT_EQ(std::vector<std::int32_t>({r.FudeMinX, r.FudeMinY, r.FudeMaxX, r.FudeMaxY}),
            std::vector<std::int32_t>({5000, -3000, 5000, -3000}));
  std::int32_t b = AddParcel();
  for (int i = 0; i < 3; ++i) AddVtx(b, i, i);
  EXPECT_EQ(Walk(b), (std::vector<std::int32_t>{2, 3, 4}));
}

TEST_F(FudeTableTest, BadParcelIndexShowsTheMessageAndKeepsTheCursor) {
  std::int32_t a = AddParcel();
  AddVtx(a, 1, 1);
  AddVtx(a, 2, 2);
  TFudeVtx v;
  std::int32_t i;
  ASSERT_TRUE(VtxFirst(a, v, i));
  EXPECT_FALSE(VtxNext(a + 1, v, i));
  EXPECT_EQ(front_end_.boxes, std::vector<std::string>{"FudeInxPosがおかしい"});
  ASSERT_TRUE(VtxNext(a, v, i));  // the cursor did not move
  EXPECT_EQ(i, 2);
}

TEST_F(FudeTableTest, GrowthKeepsRecords) {
  for (int p = 1; p <= 1001; ++p) {
    std::int32_t index = AddParcel(std::to_string(p));
    AddVtx(index, p, -p);
  }
  FudeTableState s = FudeState();
  EXPECT_EQ(s.sFudeMax, 2000);
  EXPECT_EQ(s.sVtxMax, 2000);
  TFudeRec r;
  ASSERT_TRUE(FudeGet(1000, r));
  std::string lot;
  FudeLotNo(r, lot);
  EXPECT_EQ(lot, "1000");
  EXPECT_EQ(Walk(1000), std::vector<std::int32_t>{1000});
}

TEST_F(FudeTableTest, ParcelsWithMoreVerticesThanSixteenBitsCount) {
  std::int32_t a = AddParcel();
  for (int i = 0; i < 40000; ++i) AddVtx(a, i, 0);
  TFudeRec r;
  ASSERT_TRUE(FudeGet(a, r));
  EXPECT_EQ(r.FudeVtxCount, 40000);
  EXPECT_EQ(Walk(a).size(), 40000u);
}

}  // namespace
}  // namespace zelko
