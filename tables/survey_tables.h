// The three tables of a conversion run. A front end owns them for its lifetime, so that what
// carries over from one run to the next (the walk cursors the point listing shows) does.
#pragma once

#include "platform/run_observer.h"
#include "tables/fude_table.h"
#include "tables/join_problems.h"
#include "tables/parcel_extras.h"
#include "tables/pnt_table.h"
#include "tables/tcp_table.h"

namespace zelko {

struct SurveyTables {
  explicit SurveyTables(RunObserver& observer) : fude(observer) {}

  PntTable pnt;
  FudeTable fude;
  TcpTable tcp;
  JoinProblems problems;
  ParcelExtras extras;
};

}  // namespace zelko
