/*
 * Holds the one RuntimeState as a function-local static, built on first use.
 */
#include "saver/runtime/runtime_state.h"

RuntimeState& runtimeState() {
    static RuntimeState state;
    return state;
}
