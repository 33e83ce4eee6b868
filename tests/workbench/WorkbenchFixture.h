#pragma once

#include "store/udmMain.h"
#include "support/EntryDatabase.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Types the text key by key as a keyboard with an input method would deliver it (QTest's own
// keyClicks knows only ASCII).
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A fresh entry database in a temporary folder with the data module open on it.
class DatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_dbPath = m_dir.filePath(QStringLiteral("Pavex_Lumo.db"));
        ASSERT_TRUE(CreateEntryDatabase(m_dbPath));
        m_dm = std::make_unique<TdmMain>();
        m_dm->DataModuleCreate(m_dir.path(), {});
        ASSERT_TRUE(m_dm->conMain.connected());
    }

    void insert(const char* id, const char* riQi, const char* biaoTi, int fenLei, const QString& content)
    {
        ASSERT_TRUE(InsertEntry(m_dbPath, QString::fromUtf8(id), QString::fromUtf8(riQi), QString::fromUtf8(biaoTi),
                                fenLei, content));
    }

    QTemporaryDir m_dir;
    QString m_dbPath;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TdmMain> m_dm;
};

// Runs `act` on the next modal widget of type T as soon as it is up (the modal loop has started);
// fails the test when none comes within five seconds.
template <typename T> void WhenModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            act(modal);
        } else if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " came up";
        }
    });
    timer->start();
}
