#pragma once

#include <functional>
#include <string>
#include <string_view>

class PinyinCorrectionTable;

// The one reader of the teacher's remembered readings (table "PinYin" of an entry database), with SQLite
// alone and no Qt, so that lumo-pinyin starts without loading it. The window, the print preview, the pinyin
// review and the command-line tools all read them through here.
namespace PinyinCorrectionFile {

enum class Order
{
    AsStored, // what a sheet needs: each word looked up, none listed
    ByWord,   // for a list of them
};

// Hands every stored (word, reading, date) of the file at `path` to `take`, in `order`; the texts are
// valid only during the call, decoded as the program decodes UTF-8. The file is opened read-only, so it is
// never written, locked for writing or created. A database without the table has none. False, with the
// reason in the user's words (UTF-8) in `error`, when the file is missing, cannot be read or is no database.
bool read(
    const std::string& path,
    const std::function<void(std::u16string_view ciYu, std::u16string_view pinYin, std::u16string_view riQi)>& take,
    std::string& error, Order order = Order::AsStored);

// The readings of the file at `path`, ready to be asked: what `read` gives, each added to `readings` (a
// reading that does not fit its word is left out, as PinyinCorrectionTable::add does). False as for `read`.
bool load(const std::string& path, PinyinCorrectionTable& readings, std::string& error);

} // namespace PinyinCorrectionFile
