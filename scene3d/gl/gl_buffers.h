#pragma once
// Vertex array objects and buffer objects. Names come from the OpenGL 4.5
// creation calls, so the named-buffer calls work on a buffer never bound.
// Each wrapper deletes its name when freed.

#include <cstddef>
#include <cstdint>

class t_BOpenGLVertexArrayObject {
public:
    t_BOpenGLVertexArrayObject();
    ~t_BOpenGLVertexArrayObject();
    t_BOpenGLVertexArrayObject(const t_BOpenGLVertexArrayObject&) = delete;
    t_BOpenGLVertexArrayObject& operator=(const t_BOpenGLVertexArrayObject&) = delete;

    unsigned ObjecID() const { return f_vao; }
    void Bind();
    void Release();

private:
    unsigned f_vao = 0;
};

class t_BOpenGLBuffer {
public:
    static constexpr unsigned kArrayBuffer = 0x8892;         // GL_ARRAY_BUFFER
    static constexpr unsigned kElementArrayBuffer = 0x8893;  // GL_ELEMENT_ARRAY_BUFFER
    static constexpr unsigned kUniformBuffer = 0x8A11;       // GL_UNIFORM_BUFFER
    static constexpr unsigned kDynamicDraw = 0x88E8;         // GL_DYNAMIC_DRAW
    static constexpr unsigned kStaticDraw = 0x88E4;          // GL_STATIC_DRAW

    t_BOpenGLBuffer() : t_BOpenGLBuffer(kArrayBuffer, kDynamicDraw) {}
    explicit t_BOpenGLBuffer(unsigned p_bufferType) : t_BOpenGLBuffer(p_bufferType, kDynamicDraw) {}
    t_BOpenGLBuffer(unsigned p_bufferType, unsigned p_usagePattern);
    ~t_BOpenGLBuffer();
    t_BOpenGLBuffer(const t_BOpenGLBuffer&) = delete;
    t_BOpenGLBuffer& operator=(const t_BOpenGLBuffer&) = delete;

    // A new store of p_count bytes (p_data may be null to reserve it).
    void Allocate(std::size_t p_count, const void* p_data);
    void Write(std::size_t p_offset, std::size_t p_count, const void* p_data);
    // False when the context is lost or the read fails.
    bool Read(std::size_t p_offset, std::size_t p_count, void* p_data);
    void Bind();
    void Release();
    void BindBufferBase(unsigned p_index);
    void BindBufferRange(std::size_t p_offset, std::size_t p_count, unsigned p_index);

    unsigned BufferId() const { return f_bufferId; }
    unsigned BufferType() const { return f_bufferType; }
    // Size of the current store in bytes.
    std::size_t Size() const { return f_size; }

private:
    unsigned f_bufferId = 0;
    unsigned f_bufferType = 0;
    unsigned f_actualUsagePattern = 0;
    std::size_t f_size = 0;
};
