#include "ToolCorrections.h"

#include "pinyin/PinyinCorrections.h"
#include "store/PinyinCorrectionStore.h"
#include "store/StoreError.h"

bool LoadToolCorrections(const QString& databasePath, PinyinCorrections& corrections, QString& error)
{
    try {
        for (const StoredCorrection& stored : PinyinCorrectionStore::readFile(databasePath))
            corrections.add(stored.ciYu, stored.pinYin);
        return true;
    } catch (const StoreError& failure) {
        error = QString::fromUtf8(failure.what());
        return false;
    }
}
