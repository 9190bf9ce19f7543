// Inputs whose reading runs out of memory: every open, import and paste of the frame ends with a
// message, and the program goes on with its windows as they were. The lack of memory is made by
// replacing the global operator new, which only a program of its own may do: while a limit is
// set, the first request of that size or more fails as it would at a memory cap; what the failed
// step gives back then makes room again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include "AerationTestCommands.h"
#include "AerationTestWindow.h"
#include "FrameWindows.h"
#include "ScratchShell.h"
#include "ScriptedDialogs.h"
#include "TMDIChild.h"
#include "TMainForm.h"

namespace {
// The next request of this many bytes or more fails; 0: none does.
std::atomic<std::size_t> g_failFrom{0};
}  // namespace

void* operator new(std::size_t size) {
    const std::size_t limit = g_failFrom.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit) {
        g_failFrom = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The first request of `bytes` or more fails while it lives.
class MemoryCap {
  public:
    explicit MemoryCap(std::size_t bytes) { g_failFrom = bytes; }
    ~MemoryCap() { g_failFrom = 0; }
    MemoryCap(const MemoryCap&) = delete;
    MemoryCap& operator=(const MemoryCap&) = delete;
};

constexpr std::size_t kCap = 4 * 1024 * 1024;

class InputFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        env = ScratchShellEnvironment(dir);
        form = std::make_unique<TMainForm>(env);
        form->show();
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath("docs/" + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A test file whose unknown key holds an array of a million numbers.
    QString hugeTestFile() {
        QByteArray text = "{\"format\": \"VYRM\", \"unbekannt\": [";
        text += QByteArray("0,").repeated(1000000);
        text += "0]}\n";
        return write(QStringLiteral("gross.vyrm"), text);
    }

    // A text export whose one line holds two million empty fields.
    QString hugeExport() { return write(QStringLiteral("gross.csv"), QByteArray(2000000, ';') + "\n"); }

    int windows() const { return form->MdiArea()->subWindowList().size(); }

    QTemporaryDir dir;
    ShellEnvironment env;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

// Each way in: a message, no window more than before, and the frame still works afterwards.
TEST_F(InputFailureTest, EveryOpenImportAndPasteSurvivesALackOfMemory) {
    const QString test = hugeTestFile();
    const QString table = hugeExport();
    const struct {
        const char* what;
        std::function<void()> step;
        QString named;  // the file that the message names; empty for a paste
    } ways[] = {
        {"open dialog",
         [&] {
             dialogs.openAnswers = {{test}};
             form->FileOpen->trigger();
         },
         test},
        {"recent files or command line", [&] { form->OpenFile(test); }, test},
        {"drop",
         [&] {
             // A dropped test leaves its empty window, as a file that cannot be read does.
             form->DropFiles({test});
         },
         test},
        {"import",
         [&] {
             dialogs.openAnswers = {{table}};
             form->FileImport->trigger();
         },
         table},
        {"text export opened", [&] { form->OpenFile(table); }, table},
        {"table pasted into a document",
         [&] {
             form->FileNew->trigger();
             auto* grid = ActiveMDIChild(*form)->findChild<QTableWidget*>("GridKonz");
             grid->setFocus();
             grid->setCurrentCell(0, 0);
             QApplication::clipboard()->setText(QStringLiteral("1;2\n3;4\n") + QString(2000000, u';'));
             dialogs.choiceAnswers = {0};  // "Importieren..."
             form->EditPaste->trigger();
         },
         QString()},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        dialogs.clear();
        const int before = windows();
        {
            const MemoryCap cap(kCap);
            way.step();
        }
        QApplication::processEvents();
        ASSERT_FALSE(dialogs.errors().isEmpty());
        if (!way.named.isEmpty() && dialogs.errors().last().contains(QStringLiteral("Arbeitsspeicher"))) {
            EXPECT_TRUE(dialogs.errors().last().contains(QDir::toNativeSeparators(way.named)))
                << dialogs.errors().last().toStdString();
        }
        EXPECT_LE(windows(), before + 1);  // the paste's new document, or a dropped file's empty window
    }
    // Everything goes on: a new document, a test of several probes.
    dialogs.clear();
    form->FileNew->trigger();
    EXPECT_NE(ActiveMDIChild(*form), nullptr);
    EXPECT_NE(form->TestCommands()->NewTest(), nullptr);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// Adding probes from measurement files whose series are at the largest size a file may give.
TEST_F(InputFailureTest, AddingProbesSurvivesALackOfMemory) {
    QByteArray text =
        "VYR5\r\nKA\r\n1\r\n01.01.2024\r\n12\r\n1000\r\n1000\r\n10\r\n4\r\n100\r\n-1\r\nS1\r\n1\r\n65535\r\n";
    for (int i = 0; i < 65535; ++i)
        text += QByteArray::number(i) + " 5.0 0 0\r\n";
    const QString file = write(QStringLiteral("lang.vyr"), text);
    AerationTestWindow* window = form->TestCommands()->NewTest();
    dialogs.clear();
    bool added = true;
    {
        const MemoryCap cap(128 * 1024);
        added = window->AddProbesFromFiles({file});
    }
    EXPECT_FALSE(added);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("Arbeitsspeicher")));
    EXPECT_TRUE(dialogs.errors().first().contains(file)) << dialogs.errors().first().toStdString();
}

}  // namespace
