#pragma once

#include "pinyin/PinyinCorrections.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class TConnection;

// One remembered reading as the table "PinYin" keeps it.
struct StoredCorrection
{
    QString ciYu;  // the word
    QString pinYin; // its reading, as saved
    QString riQi;  // yyyy-MM-dd of the last change
};

// The teacher's remembered readings of the entry database at `databasePath`, ready for a sheet: what the
// window, its print preview, the pinyin review and lumo-worksheet print with (lumo-pinyin loads the same
// through PinyinCorrectionFile::load). A database without the table has none; a missing file, one that cannot
// be read or is no database throws StoreError. The file is only read.
PinyinCorrections LoadRememberedReadings(const QString& databasePath);

// The teacher's remembered readings in the entry database. The table is made by the first save, never by
// reading: a database without it simply has no corrections. Failures throw StoreError and change nothing.
class PinyinCorrectionStore
{
public:
    explicit PinyinCorrectionStore(TConnection& connection);

    // Every stored correction with its date, in word order, for the list of them; none when the table does
    // not exist yet.
    std::vector<StoredCorrection> all();
    // Stores (word, reading) pairs dated `today`, replacing the readings the words had; makes the table when
    // it is missing. All are saved or none.
    void save(const std::vector<std::pair<QString, QString>>& readings, const QDate& today = QDate::currentDate());
    // Forgets the word's reading; nothing happens when it has none.
    void remove(const QString& ciYu);

private:
    bool tableExists();

    TConnection& m_connection;
};
