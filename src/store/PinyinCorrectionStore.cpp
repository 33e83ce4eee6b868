/*
 * Links the remembered readings to the Qt side. Reading, both in LoadRememberedReadings and in
 * all, goes through PinyinCorrectionFile on the connection's file path and turns its error text
 * into StoreError. Writing goes through the Qt connection. save puts table creation and every pair
 * in one immediate transaction and rolls back and rethrows on the first failure. remove deletes
 * only when the table exists.
 */
#include "store/PinyinCorrectionStore.h"

#include "store/PinyinCorrectionFile.h"
#include "store/Sql.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/TConnection.h"

#include <QFile>

#include <string>

namespace {

QString textOf(std::u16string_view units)
{
    // Copies the UTF-16 units into a new QString, since the views die when the callback returns.
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

} // namespace

PinyinCorrections LoadRememberedReadings(const QString& databasePath)
{
    // SQLite itself rather than Qt's driver: the same reader as lumo-pinyin's, and a command-line tool has no
    // application object to load drivers.
    PinyinCorrectionTable readings;
    std::string error;
    // encodeName gives the path in the file system's 8-bit encoding for stat and SQLite.
    if (!PinyinCorrectionFile::load(QFile::encodeName(databasePath).toStdString(), readings, error))
        throw StoreError(QString::fromUtf8(error));
    return PinyinCorrections(std::move(readings));
}

PinyinCorrectionStore::PinyinCorrectionStore(TConnection& connection) : m_connection(connection) {}

bool PinyinCorrectionStore::tableExists()
{
    QSqlQuery exists = runStatement(m_connection, Sql::PinYinTableExists);
    // No row or a zero count both mean no table.
    return exists.next() && exists.value(0).toInt() > 0;
}

std::vector<StoredCorrection> PinyinCorrectionStore::all()
{
    std::vector<StoredCorrection> corrections;
    std::string error;
    // ByWord order, so the result comes out sorted by CiYu.
    if (!PinyinCorrectionFile::read(
            QFile::encodeName(m_connection.database()).toStdString(),
            [&](std::u16string_view ciYu, std::u16string_view pinYin, std::u16string_view riQi) {
                corrections.push_back({textOf(ciYu), textOf(pinYin), textOf(riQi)});
            },
            error, PinyinCorrectionFile::Order::ByWord))
        throw StoreError(QString::fromUtf8(error));
    return corrections;
}

void PinyinCorrectionStore::save(const std::vector<std::pair<QString, QString>>& readings, const QDate& today)
{
    // Nothing to save: no transaction is begun and the table is not created.
    if (readings.empty())
        return;
    const QString riQi = today.toString(QStringLiteral("yyyy-MM-dd"));
    // Outside the try: if begin fails, there is nothing to roll back.
    runStatement(m_connection, Sql::Begin);
    try {
        // Inside the transaction, so a new table appears only together with its first rows.
        runStatement(m_connection, Sql::CreatePinYinTable);
        for (const auto& [ciYu, pinYin] : readings)
            runStatement(m_connection, Sql::PinYinSave, {ciYu, pinYin, riQi});
        runStatement(m_connection, Sql::Commit);
    } catch (...) {
        try {
            runStatement(m_connection, Sql::Rollback);
        } catch (...) {
            // SQLite has already rolled back what failed; the first failure is the one to show.
        }
        throw;
    }
}

void PinyinCorrectionStore::remove(const QString& ciYu)
{
    // Without the table, the delete would fail on an unknown table; checking first makes it do
    // nothing.
    if (tableExists())
        runStatement(m_connection, Sql::PinYinDelete, {ciYu});
}
