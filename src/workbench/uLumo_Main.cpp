#include "workbench/uLumo_Main.h"

TfrmLumo_Main::TfrmLumo_Main(QWidget* parent) : QMainWindow(parent) {}
