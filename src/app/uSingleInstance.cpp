#include "app/uSingleInstance.h"

#include <QWidget>

// Placeholder: every copy is a first copy until the guard lands.
SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}
SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    return true;
}

void SingleInstance::notifyFirst() {}

void SingleInstance::setMainWindow(QWidget*) {}
