#include "app/run_convert.h"

#include "mapinfo/readers.h"
#include "report/problem_layer.h"
#include "report/problem_picture.h"
#include "sima/write_sima.h"

namespace zelko {

std::vector<std::string> ReadAll(const RunValues& v, SurveyTables& tables, ErrorLog& log,
                                 RunObserver& observer) {
  std::vector<std::string> not_opened;
  auto note = [&not_opened](const std::string& name, bool opened) {
    if (!opened && !name.empty()) not_opened.push_back(name);
  };
  note(v.FTenName,
       ReadFTen(v.FTenName, v.XFName, v.YFName, v.FTenFName, tables.pnt, log, observer));
  observer.StepEnd("read boundary points");
  note(v.FudeName, ReadFude(v.FudeName, v.OoazaFName, v.KoazaFName, v.KakuFName, tables.pnt,
                            tables.fude, log, observer, &tables.problems));
  observer.StepEnd("read parcels");
  note(v.ZTenName,
       ReadZTen(v.ZTenName, v.XFName, v.YFName, v.ZTenFName, tables.tcp, log, observer));
  observer.StepEnd("read control points");
  return not_opened;
}

RunSummary RunConvert(const RunValues& v, SurveyTables& tables, ErrorLog& log,
                      const SettingsFile& settings, RunObserver& observer) {
  observer.ShowBusy();
  observer.ProcessMessages();
  settings.WriteRunStarted();
  tables.pnt.PntInit();
  tables.fude.FudeInit();
  tables.tcp.TcpInit();
  const std::string layer = ProblemLayerFile(v), picture = ProblemPictureFile(v);
  tables.problems.Clear();
  tables.problems.wanted = !layer.empty() || !picture.empty();
  std::vector<std::string> not_opened = ReadAll(v, tables, log, observer);
  RunSummary summary{tables.fude.FudeCount(), tables.pnt.PntCount(), tables.tcp.TcpCount(), 0,
                     std::move(not_opened)};
  summary.records = WriteSima(v.SimaName, v.Title, v.UseAttrXY, tables, log, observer);
  if (tables.problems.wanted) {
    const std::vector<ProblemCorner> corners = CollectProblemCorners(tables);
    if (!layer.empty()) {
      WriteProblemLayer(layer, corners, tables.problems.coord_sys);
      observer.StepEnd("write problem layer");
    }
    if (!picture.empty()) {
      WriteProblemPicture(picture, tables.fude, corners);
      observer.StepEnd("write problem picture");
    }
  }
  tables.problems.Clear();
  // The status says the run is complete only once the log is: a log that cannot be closed (a
  // full disk) ends the run with its error and leaves the status 0.
  log.CloseErrorLog();
  settings.WriteRunFinished(log.ErrCount());
  tables.tcp.TcpFree();
  tables.fude.FudeFree();
  tables.pnt.PntFree();
  observer.HideBusy();
  return summary;
}

}  // namespace zelko
