/*
 * Owns OpenGL vertex array and buffer names for the lifetime of each wrapper. A buffer remembers
 * its target and usage when constructed. Allocate replaces the whole store and records its size,
 * Write and Read address a byte range of it, and Bind, Release and the indexed binds attach it to
 * the stored target.
 */
#include "scene3d/gl/gl_buffers.h"

#include <epoxy/gl.h>

t_BOpenGLVertexArrayObject::t_BOpenGLVertexArrayObject() {
    glCreateVertexArrays(1, &f_vao);
}

t_BOpenGLVertexArrayObject::~t_BOpenGLVertexArrayObject() {
    glDeleteVertexArrays(1, &f_vao);
}

void t_BOpenGLVertexArrayObject::Bind() {
    glBindVertexArray(f_vao);
}

void t_BOpenGLVertexArrayObject::Release() {
    glBindVertexArray(0);
}

t_BOpenGLBuffer::t_BOpenGLBuffer(unsigned p_bufferType, unsigned p_usagePattern)
    : f_bufferType(p_bufferType), f_actualUsagePattern(p_usagePattern) {
    glCreateBuffers(1, &f_bufferId);
}

t_BOpenGLBuffer::~t_BOpenGLBuffer() {
    // Deleting unbinds the name wherever it is bound; binding 0 here instead
    // could unbind another buffer from the current vertex array.
    glDeleteBuffers(1, &f_bufferId);
}

void t_BOpenGLBuffer::Allocate(std::size_t p_count, const void* p_data) {
    // Replaces any earlier store, so old contents are lost; Size then reports p_count. Write does
    // not change the size, so its offset plus count must stay within it.
    glNamedBufferData(f_bufferId, static_cast<GLsizeiptr>(p_count), p_data, f_actualUsagePattern);
    f_size = p_count;
}

void t_BOpenGLBuffer::Write(std::size_t p_offset, std::size_t p_count, const void* p_data) {
    glNamedBufferSubData(f_bufferId, static_cast<GLintptr>(p_offset), static_cast<GLsizeiptr>(p_count),
                         p_data);
}

// Stale errors are drained first so that the final glGetError reflects only this read. The loop
// stops after 64 and returns at once on a lost context.
bool t_BOpenGLBuffer::Read(std::size_t p_offset, std::size_t p_count, void* p_data) {
    for (int i = 0; i < 64; ++i) {
        const GLenum pending = glGetError();
        if (pending == GL_NO_ERROR) {
            break;
        }
        if (pending == GL_CONTEXT_LOST) {
            return false;
        }
    }
    glGetNamedBufferSubData(f_bufferId, static_cast<GLintptr>(p_offset), static_cast<GLsizeiptr>(p_count),
                            p_data);
    return glGetError() == GL_NO_ERROR;
}

void t_BOpenGLBuffer::Bind() {
    glBindBuffer(f_bufferType, f_bufferId);
}

void t_BOpenGLBuffer::Release() {
    glBindBuffer(f_bufferType, 0);
}

void t_BOpenGLBuffer::BindBufferBase(unsigned p_index) {
    glBindBufferBase(f_bufferType, p_index, f_bufferId);
}

void t_BOpenGLBuffer::BindBufferRange(std::size_t p_offset, std::size_t p_count, unsigned p_index) {
    glBindBufferRange(f_bufferType, p_index, f_bufferId, static_cast<GLintptr>(p_offset),
                      static_cast<GLsizeiptr>(p_count));
}
