// The platform object's statics.
#include "platform/Platform.h"

namespace grelm {

Platform* Platform::m_pPlatform = nullptr;
int Platform::m_iVertexBuffSize = 0;

void Platform::SetVertexBuffSize(int const size) {
    m_iVertexBuffSize = size;
}

}  // namespace grelm
