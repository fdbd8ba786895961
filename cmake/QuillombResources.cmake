# quillomb_embed_resources(TARGET SCRIPT)
# Places the resources that SCRIPT lists into the program TARGET, as the table that
# platform/resources.cpp reads from the ELF section `quillomb_resources`; on Windows, as a
# resource script that windres compiles into the program's own resources. SCRIPT has one
# resource a line: type, id, file and, optionally, the CMake target that makes the file;
# ${VAR} references are expanded and '#' starts a comment. A line whose maker is not
# (yet) part of the build is left out with a note.
function(quillomb_embed_resources target script)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  file(STRINGS ${script} lines)
  set(max_type_length 31)  # the table's type field is 32 bytes with its terminator
  set(entries "")
  set(blobs "")
  set(files "")
  set(rc_lines "")
  set(count 0)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(CONFIGURE "${line}" line)
    separate_arguments(fields UNIX_COMMAND "${line}")
    list(LENGTH fields field_count)
    if(field_count LESS 3 OR field_count GREATER 4)
      message(FATAL_ERROR "${script}: expected 'type id file [target]', got '${line}'")
    endif()
    list(GET fields 0 type)
    list(GET fields 1 id)
    list(GET fields 2 path)
    string(LENGTH "${type}" type_length)
    if(type_length GREATER max_type_length OR NOT id MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${script}: bad type or id in '${line}'")
    endif()
    if(field_count EQUAL 4)
      list(GET fields 3 maker)
      if(NOT TARGET ${maker})
        message(STATUS "${target}: resource ${type} ${id} left out, ${maker} is not part of the build")
        continue()
      endif()
      add_dependencies(${target} ${maker})
    elseif(NOT EXISTS ${path})
      message(FATAL_ERROR "${script}: resource file ${path} does not exist")
    endif()
    math(EXPR padding "32 - ${type_length}")
    string(REPLACE "\\" "\\\\" quoted_path "${path}")
    string(REPLACE "\"" "\\\"" quoted_path "${quoted_path}")
    string(APPEND entries
      "  .ascii \"${type}\"\n  .zero ${padding}\n"
      "  .4byte ${id}, .Lqr${count} - .Lqr_table, .Lqr${count}_end - .Lqr${count}\n")
    string(APPEND blobs
      "  .balign 16\n.Lqr${count}:\n  .incbin \"${quoted_path}\"\n.Lqr${count}_end:\n")
    string(APPEND rc_lines "${id} ${type} \"${quoted_path}\"\n")
    list(APPEND files ${path})
    math(EXPR count "${count} + 1")
  endforeach()

  if(WIN32)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
    file(GENERATE OUTPUT ${source} CONTENT "// Generated from ${script}: the resources of ${target}.\n${rc_lines}")
    target_sources(${target} PRIVATE ${source})
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
      GENERATED TRUE OBJECT_DEPENDS "${files}")
    return()
  endif()

  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  file(GENERATE OUTPUT ${source} CONTENT
"// Generated from ${script}: the resource table of ${target}.
__asm__(R\"asm(
  .pushsection quillomb_resources, \"a\"
  .balign 16
.Lqr_table:
  .ascii \"QRES\"
  .4byte ${count}
${entries}${blobs}  .popsection
)asm\");
")
  target_sources(${target} PRIVATE ${source})
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
    GENERATED TRUE OBJECT_DEPENDS "${files}")
endfunction()
