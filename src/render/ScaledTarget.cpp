#include "render/ScaledTarget.h"

#include "render/GlApi.h"

namespace arena {

ScaledTarget::~ScaledTarget() { Release(); }

void ScaledTarget::Release() {
    if (m_fbo) gl::DeleteFramebuffers(1, &m_fbo);
    if (m_color) gl::DeleteTextures(1, &m_color);
    if (m_depth) gl::DeleteTextures(1, &m_depth);
    m_fbo = m_color = m_depth = 0;
    m_width = m_height = 0;
}

bool ScaledTarget::Begin(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (m_fbo && (width != m_width || height != m_height)) Release();
    if (!m_fbo) {
        gl::GenTextures(1, &m_color);
        gl::BindTexture(GL_TEXTURE_2D, m_color);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::GenTextures(1, &m_depth);
        gl::BindTexture(GL_TEXTURE_2D, m_depth);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::BindTexture(GL_TEXTURE_2D, 0);
        gl::GenFramebuffers(1, &m_fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
        const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Release();
            return false;
        }
        m_width = width;
        m_height = height;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
}

void ScaledTarget::End(unsigned outFramebuffer, int outWidth, int outHeight) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, outFramebuffer);
    gl::BlitFramebuffer(0, 0, m_width, m_height, 0, 0, outWidth, outHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, outFramebuffer);
}

}  // namespace arena
