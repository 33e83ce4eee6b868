#include "store/PinyinCorrectionStore.h"

#include "store/PinyinCorrectionFile.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "store/TConnection.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <memory>
#include <string>

namespace {

std::vector<StoredCorrection> readRows(QSqlQuery& rows)
{
    std::vector<StoredCorrection> corrections;
    while (rows.next())
        corrections.push_back({rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString()});
    return corrections;
}

} // namespace

PinyinCorrectionStore::PinyinCorrectionStore(TConnection& connection) : m_connection(connection) {}

bool PinyinCorrectionStore::tableExists()
{
    QSqlQuery exists = runStatement(m_connection, Sql::PinYinTableExists);
    return exists.next() && exists.value(0).toInt() > 0;
}

std::vector<StoredCorrection> PinyinCorrectionStore::all()
{
    if (!tableExists())
        return {};
    QSqlQuery rows = runStatement(m_connection, Sql::PinYinAll);
    return readRows(rows);
}

void PinyinCorrectionStore::readings(const std::function<void(QStringView, QStringView)>& take)
{
    if (!tableExists())
        return;
    // Every export reads all of them, so they come straight from SQLite as UTF-16, without a variant per value.
    const QVariant handle = m_connection.handle().driver()->handle();
    sqlite3* const db = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                            ? *static_cast<sqlite3* const*>(handle.constData())
                            : nullptr;
    if (!db) {
        QSqlQuery rows = runStatement(m_connection, Sql::PinYinReadings);
        while (rows.next())
            take(rows.value(0).toString(), rows.value(1).toString());
        return;
    }
    sqlite3_stmt* raw = nullptr;
    const QByteArray sql = Sql::PinYinReadings.toUtf8();
    int rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> rows(raw, sqlite3_finalize);
    const auto text = [&rows](int column) {
        const void* units = sqlite3_column_text16(rows.get(), column);
        return QStringView(static_cast<const char16_t*>(units), sqlite3_column_bytes16(rows.get(), column) / 2);
    };
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW)
            take(text(0), text(1));
    }
    if (rc != SQLITE_DONE) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
        throw StoreError::fromDatabase(QSqlError(QString(), detail, QSqlError::StatementError,
                                                 QString::number(sqlite3_extended_errcode(db))),
                                       m_connection.database());
    }
}

void PinyinCorrectionStore::save(const std::vector<std::pair<QString, QString>>& readings, const QDate& today)
{
    if (readings.empty())
        return;
    const QString riQi = today.toString(QStringLiteral("yyyy-MM-dd"));
    runStatement(m_connection, Sql::Begin);
    try {
        runStatement(m_connection, QString::fromLatin1(Sql::CreatePinYinTable));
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
    if (tableExists())
        runStatement(m_connection, Sql::PinYinDelete, {ciYu});
}

std::vector<StoredCorrection> PinyinCorrectionStore::readFile(const QString& path)
{
    // SQLite itself rather than Qt's driver: a command-line tool has no application object to load drivers.
    const auto text = [](std::u16string_view units) {
        return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
    };
    std::vector<StoredCorrection> corrections;
    std::string error;
    if (!PinyinCorrectionFile::read(
            QFile::encodeName(path).toStdString(),
            [&](std::u16string_view ciYu, std::u16string_view pinYin, std::u16string_view riQi) {
                corrections.push_back({text(ciYu), text(pinYin), text(riQi)});
            },
            error))
        throw StoreError(QString::fromUtf8(error));
    return corrections;
}
