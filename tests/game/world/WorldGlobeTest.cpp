// The globe's objects: the zones file as each game mode reads it, flashing, aiming the globe.
#include "support/WorldFixture.h"

namespace worldtest {
namespace {

}  // namespace
}  // namespace worldtest
