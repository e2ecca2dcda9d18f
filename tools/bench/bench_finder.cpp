// A keystroke in the voice list's field of the real window: the key event, the
// search over 3758 realistic entries, the dropped-down list of matches, the
// selection it makes with its line in the text box, and the repaint that
// follows (target: under 2 ms each). Runs offscreen unless a display is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

#include "app/TauntApp.h"
#include "tools/bench/RealisticVoiceLines.h"
#include "ui/Prompts.h"
#include "ui/TauntDlg.h"
#include "voice/VoiceLineTable.h"

namespace {

using namespace jibeloom;

// No box ever blocks: the folder is never asked for, edits never made.
class SilentPrompts : public IPrompts {
public:
    void ShowMessage(QWidget*, const QString&, Severity) override {}
    SaveChangesAnswer AskSaveChanges(QWidget*, const QString&) override {
        return SaveChangesAnswer::Discard;
    }
    bool AskYesNo(QWidget*, const QString&, SafeAnswer) override { return false; }
    std::unique_ptr<IFolderPicker> MakeFolderPicker(QWidget*) override { return nullptr; }
    int RunDialog(QDialog&) override { return 0; }
};

const CVoiceLineTable& RealisticTable() {
    static const CVoiceLineTable table = [] {
        std::string text;
        for (const CVoiceListEntry& entry : bench::RealisticEntries()) {
            const std::string id = std::to_string(entry.m_nVoiceId);
            // The entry is "ID - line".
            text += id + '\t' + entry.m_strText.substr(id.size() + 3) + '\n';
        }
        return CVoiceLineTable::FromText(text);
    }();
    return table;
}

struct Window {
    Window() : app("jibeloom-bench") {
        // A folder without a game: no archive, no taunts, nothing to wait for.
        dlg = std::make_unique<CTauntDlg>(
            app, prompts, CSettledGameFolder{"/nonexistent/jibeloom-bench/", {}}, RealisticTable(),
            "fakesink");
        dlg->OnInitDialog();
        dlg->show();
        dlg->activateWindow();
        field()->setFocus();
        QCoreApplication::processEvents();
    }
    ~Window() { dlg->EndWindow(); }
    QLineEdit* field() const { return dlg->VoiceList()->lineEdit(); }
    void Key(const QString& text, Qt::Key key = Qt::Key_unknown) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(field(), &release);
    }
    void Clear() {
        Key(QString(), Qt::Key_Escape);  // ends the search
        field()->clear();
        QCoreApplication::processEvents();
    }

    CTauntApp app;
    SilentPrompts prompts;
    std::unique_ptr<CTauntDlg> dlg;
};

void BM_WindowKeystroke(benchmark::State& state) {
    Window window;
    std::vector<QString> queries;
    for (const char* typed : bench::kTypedQueries) {
        queries.push_back(QString::fromUtf8(typed));
    }
    // The first keystroke builds the search's index; it is timed on its own below.
    window.Key(QStringLiteral("x"));
    window.Clear();
    std::size_t query = 0;
    qsizetype typed = 0;
    for (auto _ : state) {
        if (typed == queries[query].size()) {
            state.PauseTiming();
            window.Clear();
            query = (query + 1) % queries.size();
            typed = 0;
            state.ResumeTiming();
        }
        window.Key(QString(queries[query][typed++]));
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowKeystroke)->Unit(benchmark::kMicrosecond);

// The first keystroke after the window opens, which also builds the index.
void BM_WindowFirstKeystroke(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        window->Key(QStringLiteral("e"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowFirstKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
