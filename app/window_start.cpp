/*
 * Answers --version, --help and a batch run that lacks its settings file, judging by the first
 * parameter alone, and returns the exit status. Otherwise it returns nullopt and the caller goes
 * on with the same parameters.
 */
#include "app/window_start.h"

namespace zelko {

std::optional<int> AnswerBeforeWindow(const std::vector<std::string>& params,
                                      const std::string& settings_file, FileSystem& files,
                                      std::ostream& out, std::ostream& err, Language language) {
  const bool ja = language == Language::kJapanese;
  if (params.empty()) return std::nullopt;
  const std::string& first = params.front();
  // The version line is the same in both languages, so a calling program can read it without
  // knowing the user's.
  if (first == "--version") {
    out << "zelko " << ZELKO_VERSION << '\n';
    return 0;
  }
  if (first == "--help" || first == "-h") {
    if (ja)
      out << "使い方: zelko [-M]\n"
             "  （なし）    ウィンドウを開きます。値は " << settings_file << " に保存します\n"
             "  -M          一括変換: その設定ファイルの値で変換し、実行の状態を書いて終わります\n"
             "              （終了コード 0、失敗したときは 1。メッセージボックスは出しません）\n"
             "  --help      この説明を表示します\n"
             "  --version   版を表示します\n"
             "コマンドラインだけで変換するには zelko-cli を使います（zelko-cli --help）\n";
    else
      out << "Usage: zelko [-M]\n"
             "  (none)      open the window; its values are kept in " << settings_file << "\n"
             "  -M          batch mode: convert with that settings file's values, write the\n"
             "              run's status into it and exit (0, or 1 when the run failed; no\n"
             "              message box is ever shown)\n"
             "  --help      show this help\n"
             "  --version   show the version\n"
             "To convert from the command line alone, use zelko-cli (zelko-cli --help).\n";
    return 0;
  }
  // When the file exists, -M falls through to nullopt: the batch run itself is the caller's to
  // carry out.
  if (first == "-M" && !files.Exists(settings_file)) {
    err << "zelko: " << (ja ? "設定ファイルがありません: " : "no settings file: ") << settings_file
        << (ja ? "（-M はこのファイルの値で変換します）"
               : " (-M converts with the values of this file)")
        << '\n';
    // The same status that the help text gives for a failed batch run.
    return 1;
  }
  // An unknown first parameter also ends here, as does "-M --help" with the file present, its
  // second parameter unread.
  return std::nullopt;
}

}  // namespace zelko
