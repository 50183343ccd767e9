#include "editor/workspace/corvane.h"

void TForm1::setupTagListPage() {}
