#include "app/run_convert.h"

#include "app/error_log.h"
#include "mapinfo/readers.h"
#include "platform/front_end.h"
#include "sima/write_sima.h"
#include "tables/fude_table.h"
#include "tables/pnt_table.h"
#include "tables/tcp_table.h"

namespace zelko {

bool ReadAll(const RunValues& v) {
  ReadFTen(v.FTenName, v.XFName, v.YFName, v.FTenFName);
  ReadFude(v.FudeName, v.OoazaFName, v.KoazaFName, v.KakuFName);
  ReadZTen(v.ZTenName, v.XFName, v.YFName, v.ZTenFName);
  return true;
}

void RunConvert(const RunValues& v) {
  FrontEnd& front_end = CurrentFrontEnd();
  front_end.ShowBusy();
  front_end.ProcessMessages();
  WriteRunStarted();
  PntInit();
  FudeInit();
  TcpInit();
  if (ReadAll(v)) {
    WriteSima(v.SimaName, v.Title, v.UseAttrXY);
    WriteRunFinished(ErrCount());
  }
  TcpFree();
  FudeFree();
  PntFree();
  front_end.HideBusy();
}

}  // namespace zelko
