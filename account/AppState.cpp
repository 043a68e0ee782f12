#include "account/AppState.h"

AppState& AppState::getInstance()
{
    static AppState instance;
    return instance;
}
