#include "keys/KeyCapture.h"

namespace solvane {

void KeyCapture::Arm(bool oneKey, std::optional<std::uint8_t> armingKey) {
    m_held.reset();
    m_armingKey = armingKey;
    m_armed = true;
    m_oneKey = oneKey;
    m_took = false;
}

void KeyCapture::Disarm() {
    m_held.reset();
    m_armingKey.reset();
    m_armed = false;
    m_took = false;
}

KeyCapture::Step KeyCapture::Key(std::uint8_t virtualKey, bool release) {
    if (!m_armed) {
        return {};
    }
    if (m_armingKey == virtualKey) {
        if (release) {
            m_armingKey.reset();
        }
        return {};
    }
    if (release) {
        // A key that went down before the capture was armed is none of its business.
        if (!m_held.test(virtualKey)) {
            return {};
        }
        m_held.reset(virtualKey);
        if (m_held.none() && m_took) {
            Disarm();
            return {false, true};
        }
        return {};
    }
    if (m_held.test(virtualKey)) {
        return {};  // a held key repeating
    }
    m_held.set(virtualKey);
    const bool capture = !m_oneKey || !m_took;
    m_took = true;
    return {capture, false};
}

}  // namespace solvane
