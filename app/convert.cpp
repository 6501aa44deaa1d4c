#include "app/convert.h"

#include <new>

#include "app/output_clash.h"
#include "app/run_convert.h"
#include "mapinfo/mif_pair.h"
#include "platform/errors.h"

namespace zelko {

RunSummary Converter::Run(const RunValues& values, ConvertMode mode) {
  if (mode == ConvertMode::kInteractive)
    settings_.SaveSettings(values);
  else
    settings_.WriteRunStarted();
  // An empty name would create a log named ".err" and then fail with ": : No such file".
  if (values.SimaName.empty()) throw ZelkoError("SIMAファイル名が空です");
  CheckOutputsClash(values, settings_.Path());
  // A misspelt input on the command line would otherwise give an empty SIMA file and exit 0;
  // it ends the command before the log or the SIMA file is touched.
  if (mode == ConvertMode::kCommandLine)
    for (const std::string* input : {&values.FudeName, &values.FTenName, &values.ZTenName})
      if (!input->empty()) CheckPairOpens(*input);
  ErrorLogScope log(log_, values.SimaName);
  RunSummary summary = RunConvert(values, tables_, log_, settings_, observer_);
  log.Close();
  return summary;
}

ConvertResult Converter::Convert(const RunValues& values, ConvertMode mode) {
  ConvertResult result;
  observer_.TakeNotices();  // an earlier run's
  try {
    result.summary = Run(values, mode);
    result.ok = true;
    result.problems = log_.ErrCount();
    result.log_name = ErrorLogName(values.SimaName);
    result.notices = observer_.TakeNotices();
    return result;
  } catch (const ZelkoError& e) {
    result.error = e.what();
  } catch (const std::bad_alloc&) {
    result.error = "メモリが不足しています";
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  // The panel would otherwise keep covering the fields the user has to correct, and the
  // tables would hold a city's worth of memory until the next run.
  tables_.tcp.TcpFree();
  tables_.fude.FudeFree();
  tables_.pnt.PntFree();
  tables_.problems.Clear();
  observer_.HideBusy();
  result.notices = observer_.TakeNotices();
  return result;
}

}  // namespace zelko
