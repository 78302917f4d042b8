#include "game/pop/DataIkouPop.h"

int DataIkouPop::showFlg = 0;

void DataIkouPop::show() { showFlg = 1; }

void DataIkouPop::close() { showFlg = 0; }
