#include "editor/workspace/corvane.h"

void TForm1::readSettings() {}
void TForm1::writeSettings() {}
