#include "app/run_convert.h"

#include "mapinfo/readers.h"
#include "sima/write_sima.h"

namespace zelko {

void ReadAll(const RunValues& v, SurveyTables& tables, ErrorLog& log, RunObserver& observer) {
  ReadFTen(v.FTenName, v.XFName, v.YFName, v.FTenFName, tables.pnt, log, observer);
  ReadFude(v.FudeName, v.OoazaFName, v.KoazaFName, v.KakuFName, tables.pnt, tables.fude, log,
           observer);
  ReadZTen(v.ZTenName, v.XFName, v.YFName, v.ZTenFName, tables.tcp, log, observer);
}

RunSummary RunConvert(const RunValues& v, SurveyTables& tables, ErrorLog& log,
                      const SettingsFile& settings, RunObserver& observer) {
  observer.ShowBusy();
  observer.ProcessMessages();
  settings.WriteRunStarted();
  tables.pnt.PntInit();
  tables.fude.FudeInit();
  tables.tcp.TcpInit();
  ReadAll(v, tables, log, observer);
  RunSummary summary{tables.fude.FudeCount(), tables.pnt.PntCount(), tables.tcp.TcpCount(), 0};
  summary.records = WriteSima(v.SimaName, v.Title, v.UseAttrXY, tables, log, observer);
  settings.WriteRunFinished(log.ErrCount());
  tables.tcp.TcpFree();
  tables.fude.FudeFree();
  tables.pnt.PntFree();
  observer.HideBusy();
  return summary;
}

}  // namespace zelko
