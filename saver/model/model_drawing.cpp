/*
 * Draws parts of a loaded model with fixed-function GL. For each chosen group, the material,
 * texture and sphere-map generation are set, then every triangle corner is sent between glBegin
 * and glEnd. drawModelGroup remembers whether 2D texturing was enabled and restores it after the
 * groups, because applyMaterial turns it on or off per group.
 */
#include "saver/model/model_drawing.h"

#include <GL/gl.h>

void applyMaterial(const Model& model, const ModelGroup& group) {
    if (group.materialIndex < 0) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    const ModelMaterial& material = model.materials[group.materialIndex];
    glMaterialfv(GL_FRONT, GL_AMBIENT, material.ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, material.diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, material.specular);
    glMaterialfv(GL_FRONT, GL_EMISSION, material.emissive);
    glMaterialf(GL_FRONT, GL_SHININESS, material.shininess);
    // A material whose texture pass left 0 draws untextured.
    if (material.texture != 0) {
        glBindTexture(GL_TEXTURE_2D, material.texture);
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

void applySphereMap(int32_t sphereMap) {
    if (sphereMap != 0) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
}

namespace {

// Every corner of every triangle, in stored order. The reader guarantees that each triangle
// and vertex index is within its array.
void sendCorners(const Model& model, const ModelGroup& group) {
    for (int32_t i = 0; i < group.numTriangles; ++i) {
        const ModelTriangle& triangle = model.triangles[group.triangleIndices[i]];
        for (int corner = 0; corner < 3; ++corner) {
            // The normal and texture coordinate are set before glVertex because GL attaches the
            // current values to each vertex as it is sent.
            glNormal3fv(triangle.normals[corner]);
            glTexCoord2f(triangle.s[corner], triangle.t[corner]);
            glVertex3fv(model.vertices[triangle.vertexIndices[corner]].position);
        }
    }
}

void drawGroup(const Model& model, const ModelGroup& group, int32_t sphereMap, int32_t drawMode) {
    applyMaterial(model, group);
    applySphereMap(sphereMap);
    // Each group gets its own glBegin, since texture binding and enables are not allowed inside a
    // glBegin/glEnd pair.
    glBegin(static_cast<GLenum>(drawMode));
    sendCorners(model, group);
    glEnd();
}

}  // namespace

void drawModelGroup(const Model& model, int32_t groupIndex, int32_t sphereMap, int32_t drawMode) {
    // -1 selects every group; with no groups, first 0 and last -1 make the loop draw nothing.
    if (groupIndex < -1 || groupIndex >= model.groupCount()) {
        return;
    }
    GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    int32_t first = groupIndex == -1 ? 0 : groupIndex;
    int32_t last = groupIndex == -1 ? model.groupCount() - 1 : groupIndex;
    for (int32_t i = first; i <= last; ++i) {
        drawGroup(model, model.groups[i], sphereMap, drawMode);
    }
    if (texturing) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}
