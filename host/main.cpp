#include "platform/run.h"

int main() { return brenvale::run(); }
