#include "worksheets/DocumentOpener.h"

#include "support/FileBytes.h"
#include "support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Openers that are real processes: small scripts named by LUMO_OPENER, each writing down what it was given.
class DocumentOpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_env.unset("LUMO_NO_OPEN");
    }

    // A script that records its argument, then runs body.
    QString opener(const QByteArray& body)
    {
        const QString path = m_dir.filePath(u"opener"_s);
        writeBytes(path, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(opened()) + "'\n" + body + "\n");
        EXPECT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return path;
    }
    QString opened() const { return m_dir.filePath(u"opened"_s); }

    // The opener reports through the event loop; the loop runs until every opener has ended.
    static void waitForOpeners(const DocumentOpener& documentOpener)
    {
        while (documentOpener.running() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    ScopedEnvironment m_env;
};

TEST_F(DocumentOpenerTest, AnOpenerThatFailsMissingOrCrashingIsReportedOnce)
{
    const struct
    {
        const char* name;
        const char* body;         // nullptr: no such program
        bool expectedFailure;
        bool expectedRun;         // the opener got the path
    } cases[] = {
        {"succeeds", "exit 0", false, true},
        {"fails after starting", "sleep 0.2\nexit 4", true, true},
        {"crashes", "kill -KILL $$", true, true},
        {"missing", nullptr, true, false},
    };
    const QString document = m_dir.filePath(u"词语复习资料 2026-12-13 09.41.07.docx"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(opened());
        m_env.set("LUMO_OPENER", QFile::encodeName(c.body ? opener(c.body) : m_dir.filePath(u"no-such-opener"_s)));
        DocumentOpener documentOpener;
        QStringList failures;
        QObject::connect(&documentOpener, &DocumentOpener::failed, [&](const QString& path) { failures << path; });
        documentOpener.open(document);
        if (c.body) {
            EXPECT_TRUE(failures.isEmpty()) << "open() returns before the opener ends";
        }
        waitForOpeners(documentOpener);
        EXPECT_EQ(failures, c.expectedFailure ? QStringList{document} : QStringList());
        EXPECT_EQ(QFile::exists(opened()), c.expectedRun);
        if (c.expectedRun) {
            EXPECT_EQ(readBytes(opened()), QFile::encodeName(document) + "\n");
        }
    }
}

TEST_F(DocumentOpenerTest, NoOpenSuppressesEveryHandOver)
{
    m_env.set("LUMO_OPENER", QFile::encodeName(opener("exit 4"))).set("LUMO_NO_OPEN", "1");
    DocumentOpener documentOpener;
    QStringList failures;
    QObject::connect(&documentOpener, &DocumentOpener::failed, [&](const QString& path) { failures << path; });
    documentOpener.open(m_dir.filePath(u"a.docx"_s));
    EXPECT_EQ(documentOpener.running(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_FALSE(QFile::exists(opened()));
}

TEST_F(DocumentOpenerTest, TheOpenerIsXdgOpenUnlessNamed)
{
    m_env.unset("LUMO_OPENER");
    EXPECT_EQ(DocumentOpener::program(), u"xdg-open"_s);
    m_env.set("LUMO_OPENER", "/opt/open it");
    EXPECT_EQ(DocumentOpener::program(), u"/opt/open it"_s);
}

} // namespace
