#pragma once

#include <functional>
#include <string>
#include <string_view>

// The teacher's remembered readings read straight from an entry database file with SQLite, without Qt, so
// that lumo-pinyin starts without loading it; PinyinCorrectionStore::readFile reads files through it too.
namespace PinyinCorrectionFile {

inline constexpr char TableExistsSql[] = "select count(*) from sqlite_master where type='table' and name='PinYin'";
inline constexpr char AllSql[] = "select CiYu,PinYin,RiQi from PinYin order by CiYu";

// Hands every stored (word, reading, date) of the file at `path` to `take`, in word order; the texts are
// valid only during the call, decoded as the program decodes UTF-8. The file is opened read-only, so it is
// never written, locked for writing or created. A database without the table has none. False, with the
// reason in the user's words (UTF-8) in `error`, when the file is missing, cannot be read or is no database.
bool read(const std::string& path,
          const std::function<void(std::u16string_view ciYu, std::u16string_view pinYin, std::u16string_view riQi)>& take,
          std::string& error);

} // namespace PinyinCorrectionFile
