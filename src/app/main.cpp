#include <QApplication>

#include "workbench/uLumo_Main.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TfrmLumo_Main w;
    w.show();
    return QApplication::exec();
}
