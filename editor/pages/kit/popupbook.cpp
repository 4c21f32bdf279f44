#include "popupbook.h"

PopupBook::~PopupBook() = default;
