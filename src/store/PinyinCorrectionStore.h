#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <functional>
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

// The teacher's remembered readings in the entry database. The table is made by the first save, never by
// reading: a database without it simply has no corrections. Failures throw StoreError and change nothing.
class PinyinCorrectionStore
{
public:
    explicit PinyinCorrectionStore(TConnection& connection);

    // Every stored correction, in word order; none when the table does not exist yet.
    std::vector<StoredCorrection> all();
    // Hands every stored (word, reading) to `take`, in no particular order: what one export reads, once. The
    // texts are valid only during the call.
    void readings(const std::function<void(QStringView ciYu, QStringView pinYin)>& take);
    // Stores (word, reading) pairs dated `today`, replacing the readings the words had; makes the table when
    // it is missing. All are saved or none.
    void save(const std::vector<std::pair<QString, QString>>& readings, const QDate& today = QDate::currentDate());
    // Forgets the word's reading; nothing happens when it has none.
    void remove(const QString& ciYu);

    // The corrections of a database file opened read-only, for the command-line tools. A missing file, one
    // that cannot be read or is no database throws StoreError; a database without the table has none.
    static std::vector<StoredCorrection> readFile(const QString& path);

private:
    bool tableExists();

    TConnection& m_connection;
};
