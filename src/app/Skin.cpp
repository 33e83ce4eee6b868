#include "app/Skin.h"

QString ApplySkin(const QString& name)
{
    return name;
}
