#pragma once

namespace arena {

/// An off-screen colour and depth target for drawing the world at part of the window's resolution and
/// stretching it over the window (the graphics quality setting). Its GL objects are made on first use and
/// remade when the size changes; needs the GL context current for every call, destruction included.
class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget &) = delete;
    ScaledTarget &operator=(const ScaledTarget &) = delete;

    /// Binds a `width` x `height` px target for drawing; false (nothing bound) when GL refuses one.
    bool Begin(int width, int height);
    /// Stretches what was drawn over `outWidth` x `outHeight` px of the framebuffer `outFramebuffer` and
    /// binds that one again.
    void End(unsigned outFramebuffer, int outWidth, int outHeight);

private:
    void Release();
    unsigned m_fbo = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};

}  // namespace arena
