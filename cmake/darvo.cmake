# Shared build helpers: warnings, one library per src/ folder (a subsystem: a rules library and a
# forms library), one test program per tests/ folder.

function(darvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                                           -Wno-missing-field-initializers)

endfunction()

# darvo_write_changed(<file> <text> [<wrote>]): writes the file only when its text changes, so that
# what depends on it is not rebuilt for nothing; <wrote> says whether it did.
function(darvo_write_changed file text)
  set(before "")
  if(EXISTS ${file})
    file(READ ${file} before)
  endif()
  set(changed FALSE)
  if(NOT before STREQUAL text)
    file(WRITE ${file} "${text}")
    set(changed TRUE)
  endif()
  if(ARGC GREATER 2)
    set(${ARGV2} ${changed} PARENT_SCOPE)
  endif()
endfunction()

# A file added to a globbed folder must reach moc, which Ninja's autogen step does not notice: when
# the list of `files` changed since the last configure, its timestamp goes so that moc runs again.
function(darvo_moc_follows_files target files)
  darvo_write_changed(${CMAKE_CURRENT_BINARY_DIR}/${target}_files.txt "${files}" changed)
  if(changed)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# darvo_reaches(<target> <module> <out> [THROUGH_QT] [VIA <var>]): whether <target> links <module>
# (e.g. Qt6::Widgets) directly or through the darvo libraries it links; THROUGH_QT follows Qt's own
# modules too (Print Support brings widgets with it). VIA names the target that links it.
function(darvo_reaches target module out)
  cmake_parse_arguments(ARG "THROUGH_QT" "VIA" "" ${ARGN})
  set(follow "^darvo_")
  if(ARG_THROUGH_QT)
    set(follow "^(darvo_|Qt6::)")
  endif()
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  set(via "")
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs ilibs)
      if(ARG_THROUGH_QT)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      endif()
      if(lib STREQUAL module)
        set(found TRUE)
        set(via ${t})
        break()
      endif()
      if(lib MATCHES "${follow}")
        list(APPEND todo ${lib})
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
  if(ARG_VIA)
    set(${ARG_VIA} ${via} PARENT_SCOPE)
  endif()
endfunction()

# darvo_pch(<target>): gives the target precompiled Qt and standard headers. Targets that see the
# same Qt modules compile with the same defines, so they share one header, built once by a small
# target of its own (darvo_pch_<modules>), instead of one per target. Done at the end of the
# configure (darvo_precompile_headers), when every target has its links. Nothing with DARVO_PCH off.
function(darvo_pch target)
  if(NOT DARVO_PCH)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY DARVO_PCH_TARGETS ${target})
endfunction()

# darvo_qt_modules(<target> <out>): the Qt modules whose usage reaches <target>'s compiles: those it
# links and those the targets it links pass on (a private link of a library passes on none).
function(darvo_qt_modules target out)
  set(seen "")
  set(modules "")
  get_target_property(todo ${target} LINK_LIBRARIES)
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[^,]*,(.*)>$" "\\1" t "${t}")
    if(t MATCHES "^\\$<LINK_ONLY:" OR t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t MATCHES "^Qt6::(.+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
      continue()
    endif()
    get_target_property(next ${t} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND todo ${next})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES modules)
  list(SORT modules)
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# The headers precompiled for a set of Qt modules. Widget, SQL and test headers only where those
# modules are linked, so a library without widgets stays so.
function(darvo_pch_headers modules out)
  set(headers <QString> <QStringList> <QList> <QHash> <QMap> <QSet> <QVariant> <QDate>
      <QDateTime> <QObject> <algorithm> <functional> <memory> <optional> <stdexcept>)
  if(Widgets IN_LIST modules)
    list(APPEND headers <QWidget> <QLabel> <QPushButton> <QComboBox> <QLineEdit> <QCheckBox>
         <QRadioButton> <QGroupBox> <QButtonGroup> <QGridLayout> <QVBoxLayout> <QHBoxLayout>
         <QTableView> <QHeaderView> <QDialog>)
  endif()
  if(Sql IN_LIST modules)
    list(APPEND headers <QSqlQuery> <QSqlError> <QSqlRecord>)
  endif()
  if(Test IN_LIST modules)
    list(APPEND headers <QTest> <QSignalSpy> <QTemporaryDir>)
  endif()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# darvo_precompile_headers(): after the last target, one precompiled header per set of Qt modules,
# reused by every target darvo_pch named that sees that set, where they compile two files or more.
function(darvo_precompile_headers)
  get_property(targets GLOBAL PROPERTY DARVO_PCH_TARGETS)
  set(keys "")
  foreach(target IN LISTS targets)
    darvo_qt_modules(${target} modules)
    # Qt Widgets always brings Qt Gui, and its define with it.
    if("Widgets" IN_LIST modules AND NOT "Gui" IN_LIST modules)
      list(APPEND modules Gui)
      list(SORT modules)
    endif()
    # Qt Network puts no header in it, and of its headers only Qt Test's reads Network's define:
    # without Qt Test, targets with and without Network share one.
    if(NOT "Test" IN_LIST modules)
      list(REMOVE_ITEM modules Network)
    endif()
    # Code that sees Qt Test is test code: its time goes to the libraries it calls, built with
    # optimization, and unoptimized it compiles in about half the time. Its precompiled header
    # has the same setting, which GCC requires of a header it uses.
    if("Test" IN_LIST modules)
      target_compile_options(${target} PRIVATE -O0)
    endif()
    list(JOIN modules "_" key)
    string(TOLOWER "${key}" key)
    list(APPEND keys ${key})
    set(modules_${key} ${modules})
    list(APPEND users_${key} ${target})
    # The files it compiles: its batches and the files outside them.
    get_target_property(sources ${target} SOURCES)
    foreach(src IN LISTS sources)
      get_source_file_property(only ${src} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
      if(src MATCHES "\\.cpp$" AND NOT only)
        math(EXPR compiles_${key} "${compiles_${key}} + 1")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES keys)
  foreach(key IN LISTS keys)
    # Built for one compile, a header costs more than the one compile saves.
    if(compiles_${key} LESS 2)
      continue()
    endif()
    set(modules ${modules_${key}})
    set(pch darvo_pch_${key})
    set(source ${CMAKE_BINARY_DIR}/pch/${pch}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Builds the precompiled header its target's users share.\n")
    endif()
    add_library(${pch} OBJECT ${source})
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    list(TRANSFORM modules PREPEND "Qt6::" OUTPUT_VARIABLE qt)
    target_link_libraries(${pch} PRIVATE ${qt})
    darvo_warnings(${pch})
    darvo_pch_headers("${modules}" headers)
    target_precompile_headers(${pch} PRIVATE ${headers})
    if("Test" IN_LIST modules)
      target_compile_options(${pch} PRIVATE -O0)
    endif()
    foreach(target IN LISTS users_${key})
      target_precompile_headers(${target} REUSE_FROM ${pch})
    endforeach()
  endforeach()
endfunction()

# darvo_target_files(<target> <regex> <out>): the target's sources whose names match, as absolute
# paths.
function(darvo_target_files target regex out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  set(files "")
  foreach(src IN LISTS sources)
    if(src MATCHES "${regex}")
      if(NOT IS_ABSOLUTE ${src})
        set(src ${srcdir}/${src})
      endif()
      list(APPEND files ${src})
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# darvo_moc(<target> [<out>]): AUTOMOC only where there is something for moc. A target none of
# whose files (nor the header beside each .cpp file, which AUTOMOC also reads) declares a moc macro
# gets AUTOMOC off: it would compile an empty file of moc output, about 2 s with the precompiled
# header. Any other runs moc through moc-sources (cmake/moc-sources.in). <out> is whether it has
# something for moc. Called for a target's batches (darvo_unity) and for every target at the end of
# the configure (darvo_moc_everywhere).
function(darvo_moc target)
  set(found FALSE)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    darvo_target_files(${target} "\\.(cpp|h)$" sources)
    foreach(src IN LISTS sources)
      set(files ${src})
      if(src MATCHES "^(.*)\\.cpp$")
        list(APPEND files ${CMAKE_MATCH_1}.h)
      endif()
      foreach(f IN LISTS files)
        if(EXISTS ${f})
          file(STRINGS ${f} hits LIMIT_COUNT 1
               REGEX "Q_(OBJECT|GADGET|GADGET_EXPORT|NAMESPACE|NAMESPACE_EXPORT)")
          if(hits)
            set(found TRUE)
            break()
          endif()
        endif()
      endforeach()
      if(found)
        break()
      endif()
    endforeach()
    if(found)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc-sources)
    else()
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endif()
  if(ARGC GREATER 1)
    set(${ARGV1} ${found} PARENT_SCOPE)
  endif()
endfunction()

# darvo_moc_everywhere(): darvo_moc for every target of the build, after the last of them; the
# wrapper it names is written here.
function(darvo_moc_everywhere)
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  if(NOT moc)
    get_target_property(moc Qt6::moc IMPORTED_LOCATION_RELEASE)
  endif()
  set(DARVO_QT_MOC ${moc})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc-sources.in ${CMAKE_BINARY_DIR}/moc-sources @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
        darvo_moc(${target})
      endif()
    endforeach()
  endwhile()
endfunction()

# darvo_unity(<target>): compiles the target's .cpp files in batches of up to DARVO_UNITY_BATCH,
# each batch one file that includes them, so the headers they share are parsed and their templates
# compiled once per batch. A target is one subsystem (or its rules, or one test program), and its
# files are batched together across its screen folders, ordered by path: a file added or removed
# regroups only its own target's batches, and a folder per screen costs no extra compiles. The
# batches are named after the target (after its folder) and their place, and include the files by paths
# relative to the batch, so a clone in another folder hashes the same for the compiler cache. Files
# in DARVO_UNITY_SKIP (paths from the checkout's root) are compiled alone, and so are those under
# the folders or files of DARVO_ALONE, the developer's files under work.
function(darvo_unity target)
  if(NOT DARVO_UNITY)
    return()
  endif()
  darvo_target_files(${target} "\\.cpp$" sources)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
  set(files "")
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH fromRoot ${CMAKE_SOURCE_DIR} ${src})
    set(alone FALSE)
    foreach(path IN LISTS DARVO_UNITY_SKIP DARVO_ALONE)
      string(REGEX REPLACE "/+$" "" path "${path}")
      string(FIND "${fromRoot}/" "${path}/" at)
      if(at EQUAL 0)
        set(alone TRUE)
      endif()
    endforeach()
    if(NOT alone)
      list(APPEND files ${src})
    endif()
  endforeach()
  list(LENGTH files count)
  if(count LESS 2)
    return()
  endif()
  list(SORT files)
  # The target's moc output is compiled in its last batch, which has parsed the headers moc read,
  # not in a file of its own that parses them again (2 to 5 s a target).
  darvo_moc(${target} moc)
  set(mocs ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp)
  # Even batches: the same number of compiles as full ones, none left small at the end.
  math(EXPR parts "(${count} + ${DARVO_UNITY_BATCH} - 1) / ${DARVO_UNITY_BATCH}")
  set(batches "")
  set(index 0)
  while(files)
    list(LENGTH files left)
    math(EXPR size "(${left} + ${parts} - ${index} - 1) / (${parts} - ${index})")
    set(batch "")
    foreach(i RANGE 1 ${size})
      list(POP_FRONT files src)
      list(APPEND batch ${src})
    endforeach()
    # A batch of one file compiles it as it is.
    if(size LESS 2)
      math(EXPR index "${index} + 1")
      continue()
    endif()
    set(text "// Generated: a batch of ${target}'s files compiled as one.\n")
    foreach(src IN LISTS batch)
      file(RELATIVE_PATH rel ${dir} ${src})
      string(APPEND text "#include \"${rel}\"\n")
      set_source_files_properties(${src} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    if(moc AND NOT files)
      file(RELATIVE_PATH rel ${dir} ${mocs})
      string(APPEND text "#include \"${rel}\"\n")
      set_source_files_properties(${mocs} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
    set(unit ${dir}/${target}_${index}.cpp)
    darvo_write_changed(${unit} "${text}")
    list(APPEND batches ${unit})
    math(EXPR index "${index} + 1")
  endwhile()
  if(NOT batches)
    return()
  endif()
  set_source_files_properties(${batches} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
  # GCC takes every file a batch includes for a header, and warns when a class of one uses a type
  # of that file's unnamed namespace; within one batch there is no header to share it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  target_sources(${target} PRIVATE ${batches})
endfunction()

# darvo_library(<folder> DEPS <targets...>): builds src/<folder> (recursively) into darvo_<folder>.
function(darvo_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.qrc)
  add_library(darvo_${name} STATIC ${sources})
  darvo_moc_follows_files(darvo_${name} "${sources}")
  target_include_directories(darvo_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(darvo_${name} PUBLIC ${ARG_DEPS})
  darvo_warnings(darvo_${name})
  darvo_pch(darvo_${name})
  darvo_unity(darvo_${name})
  # A library of one side: its headers are widget headers to the subsystems when it has widgets.
  darvo_reaches(darvo_${name} Qt6::Widgets widgets THROUGH_QT)
  set(side rules)
  if(widgets)
    set(side forms)
  endif()
  darvo_home(${folder} ${side})
  darvo_record_side(${side} ${sources})
endfunction()

# darvo_record_side(<side> <files...>): notes the side (rules or forms) of files of src/ or of the
# test support, or the program of test files, for the list darvo_write_sides writes.
function(darvo_record_side side)
  foreach(f IN LISTS ARGN)
    if(f MATCHES "\\.(h|cpp)$")
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${f})
      set_property(GLOBAL APPEND PROPERTY DARVO_SIDE_LINES "${path} ${side}")
    endif()
  endforeach()
endfunction()

# darvo_write_sides(): after the last library, writes <build>/sides.txt, a line "<path> <side or
# program>" for every file noted by darvo_record_side, sorted, which the tests read (DARVO_SIDES)
# to check a header line's rules; and stops the configure when it differs from the committed list
# (DARVO_SIDES_LIST, else cmake/sides.txt), naming each file: a file's side comes from what it
# includes, here or through another folder's header, so a change there shows as a line of the
# commit. Without the tests, the listed lines of tests/ are kept as they are.
function(darvo_write_sides)
  set(list "${DARVO_SIDES_LIST}")
  if(NOT list)
    set(list ${CMAKE_SOURCE_DIR}/cmake/sides.txt)
  endif()
  file(RELATIVE_PATH listPath ${CMAKE_SOURCE_DIR} ${list})
  set(listed "")
  if(EXISTS ${list})
    file(STRINGS ${list} listed REGEX "^[^#]")
  endif()
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  endif()
  get_property(lines GLOBAL PROPERTY DARVO_SIDE_LINES)
  foreach(top src tests)
    set(sorted ${lines})
    list(FILTER sorted INCLUDE REGEX "^${top}/")
    if(NOT sorted)
      set(kept ${listed})
      list(FILTER kept INCLUDE REGEX "^${top}/")
      list(APPEND lines ${kept})
    endif()
  endforeach()
  list(SORT lines)
  list(JOIN lines "\n" text)
  set(text "# Every file of src/ and of the test support with its side, every test file with its \
program,\n# as the configure sorts them by what they include (cmake/darvo.cmake); it stops when \
they differ.\n# To take what it computed: cp build/sides.txt ${listPath}\n${text}\n")
  set(written ${CMAKE_BINARY_DIR}/sides.txt)
  darvo_write_changed(${written} "${text}")
  if(lines STREQUAL listed)
    return()
  endif()
  set(paths "")
  foreach(kind listed lines)
    foreach(line IN LISTS ${kind})
      if(line MATCHES "^([^ ]+) (.+)$")
        set(${kind}_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
        list(APPEND paths ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES paths)
  list(SORT paths)
  set(moved "")
  foreach(path IN LISTS paths)
    set(was "${listed_${path}}")
    set(now "${lines_${path}}")
    if(was STREQUAL now)
      continue()
    elseif(NOT now)
      list(APPEND moved "${path}: listed ${was}, no longer there")
      continue()
    elseif(NOT was)
      set(was "not listed")
    else()
      set(was "listed ${was}")
    endif()
    set(line "${path}: ${was}, now ${now}")
    get_property(why GLOBAL PROPERTY "DARVO_WHY_Widgets_${CMAKE_SOURCE_DIR}/${path}")
    if(why MATCHES "^class " AND NOT now MATCHES "rules$")
      string(APPEND line " (it declares ${why})")
    elseif(why AND NOT now MATCHES "rules$")
      string(APPEND line " (it includes ${why})")
    endif()
    list(APPEND moved "${line}")
  endforeach()
  # The same lines, out of order or twice.
  if(NOT moved)
    set(moved "${listPath}: its lines are not those the configure writes, sorted and once each")
  endif()
  list(JOIN moved "\n  " moved)
  message(FATAL_ERROR "files whose side (or test program) differs from ${listPath}:\n  ${moved}\n\
A file's side comes from what it includes, here or through another folder's header. A file that \
moves, comes or goes changes its line in the commit; to take what the configure computed:\n  \
cp ${written} ${list}")
endfunction()

# darvo_tests(<folder> DEPS <targets...>): the test_*.cpp files of tests/<folder> and its
# subfolders (one per screen, as in src/); a fixture that several subfolders use is in the folder's
# top or its shared/ subfolder, included from the folder (`#include "shared/<name>.h"`). Each file
# is a CTest test of its own, `<folder>/<file>` without its subfolder, that runs its class alone.
# A file goes by its own lines, as src/'s files do (darvo_sort): one that includes a widget header
# (a form's, a form driver's or a fixture's that includes one) is built into the folder's program,
# tests_<folder>; every other file tests rules only and goes into the one program tests_rules
# (darvo_rule_tests), which links the rules libraries, core, db and the widget-free test support,
# never Qt Widgets.
function(darvo_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" prefix "${folder}")
  darvo_test_sides(${folder} rules forms)
  set(tests ${rules} ${forms})
  list(SORT tests)
  set_property(GLOBAL APPEND PROPERTY DARVO_RULE_TESTS ${rules})
  if(rules)
    set_property(GLOBAL APPEND PROPERTY DARVO_RULE_TEST_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  endif()
  set(target tests_${prefix})
  if(forms)
    add_executable(${target} ${forms} ${CMAKE_CURRENT_SOURCE_DIR}/main/runner.cpp)
    darvo_moc_follows_files(${target} "${forms}")
    target_link_libraries(${target} PRIVATE darvo_testsupport_forms ${ARG_DEPS})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    darvo_warnings(${target})
    darvo_pch(${target})
    darvo_unity(${target})
  endif()
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    if(src IN_LIST rules)
      add_test(NAME ${prefix}/${base} COMMAND tests_rules ${base})
    else()
      add_test(NAME ${prefix}/${base} COMMAND ${target} ${base})
    endif()
    set_tests_properties(${prefix}/${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DARVO_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures;\
DARVO_SIDES=${CMAKE_BINARY_DIR}/sides.txt"
      TIMEOUT 600)
    # Tests that restart the database server must not share it with others.
    if(base MATCHES "_serial$")
      set_tests_properties(${prefix}/${base} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endfunction()

# darvo_test_sides(<folder> <rules> <forms>): sorts the test files of tests/<folder> (darvo_sort,
# headers looked up in the folder, the test support, src/ and bench/, whose garage generator some
# tests use) into those of tests_rules and those of the folder's program, tests_<folder>, noted for
# the list of sides.
function(darvo_test_sides folder rules forms)
  string(REPLACE "/" "_" prefix "${folder}")
  set(dir ${CMAKE_SOURCE_DIR}/tests)
  darvo_glob(tests ${dir}/${folder}/test_*.cpp)
  darvo_sort("${tests}" "Gui;Test"
             "${dir}/${folder};${dir}/support;${CMAKE_SOURCE_DIR}/src;${CMAKE_SOURCE_DIR}/bench" r w)
  darvo_record_side(tests_rules ${r})
  darvo_record_side(tests_${prefix} ${w})
  set(${rules} ${r} PARENT_SCOPE)
  set(${forms} ${w} PARENT_SCOPE)
endfunction()

# darvo_rule_tests(): builds tests_rules from the rules' test files of every darvo_tests call,
# after the last of them. It runs with a GUI application (the reports' rules lay pages out with
# fonts) but no widgets; darvo_check_without_widgets stops the configure if it reaches them.
function(darvo_rule_tests)
  get_property(tests GLOBAL PROPERTY DARVO_RULE_TESTS)
  get_property(rules GLOBAL PROPERTY DARVO_WITHOUT_WIDGETS)
  get_property(folders GLOBAL PROPERTY DARVO_RULE_TEST_DIRS)
  foreach(src ${tests})
    get_filename_component(dir ${src} DIRECTORY)
    list(APPEND folders ${dir})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  add_executable(tests_rules ${tests} ${CMAKE_CURRENT_SOURCE_DIR}/main/rules_runner.cpp)
  darvo_moc_follows_files(tests_rules "${tests}")
  target_link_libraries(tests_rules PRIVATE darvo_testsupport ${rules} darvo_db darvo_core
                                            Qt6::Gui Qt6::Test)
  target_include_directories(tests_rules PRIVATE ${folders})
  darvo_warnings(tests_rules)
  darvo_pch(tests_rules)
  darvo_unity(tests_rules)
endfunction()

# How a file's side is known. A file is a form exactly when its own lines include a widget header
# or declare one of Qt's widget classes by name, read as the compiler reads them: a header in
# quotes that is no header of the project is looked for on Qt's include path as one in angle
# brackets is, by its class name (QWidget), its file's name (qwidget.h) or its module's folder
# (QtWidgets/QWidget), and a class is declared at any indentation (`class QLabel;`) or by Qt's
# macros (QT_FORWARD_DECLARE_CLASS). A widget header is a Qt header of a module beyond Core, Sql,
# Network and Gui (Widgets, Print Support, Charts...), a header of a library with widgets (ui/,
# controls/), or a form's header. Nothing else moves a file to the forms side. A header and its
# source (same folder and name) must come out on one side, and a rule may use Qt Gui only where
# its library links it; otherwise the configure stops naming the file.

# darvo_qt_needs(<name> <out>): what a Qt header or class of that name asks of the library that
# compiles it: nothing for Qt Core, Sql and Network, which any rules library may use; Gui; Test; or
# Widgets for every other module. A name under a module's folder (QtWidgets/...) asks what that
# module does. `None` for a name no Qt module has. Qt's headers are looked up under DARVO_QT_DIR,
# else beside Qt Core's.
function(darvo_qt_needs name out)
  get_property(known GLOBAL PROPERTY "DARVO_QT_${name}" SET)
  if(NOT known)
    set(qtDir "${DARVO_QT_DIR}")
    if(NOT qtDir)
      get_target_property(coreDirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
      list(GET coreDirs 0 coreDir)
      get_filename_component(qtDir ${coreDir} DIRECTORY)
    endif()
    set(need None)
    set(module "")
    if(name MATCHES "^(Qt[A-Za-z]+)/")
      set(module ${CMAKE_MATCH_1})
    endif()
    if(module AND IS_DIRECTORY ${qtDir}/${module})
      if(module MATCHES "^Qt(Core|Sql|Network)$")
        set(need "")
      elseif(module MATCHES "^Qt(Gui|Test)$")
        set(need ${CMAKE_MATCH_1})
      else()
        set(need Widgets)
      endif()
    elseif(name MATCHES "/")
    elseif(EXISTS ${qtDir}/QtCore/${name} OR EXISTS ${qtDir}/QtSql/${name}
       OR EXISTS ${qtDir}/QtNetwork/${name})
      set(need "")
    elseif(EXISTS ${qtDir}/QtGui/${name})
      set(need Gui)
    elseif(EXISTS ${qtDir}/QtTest/${name})
      set(need Test)
    else()
      file(GLOB found ${qtDir}/Qt*/${name})
      if(found)
        set(need Widgets)
      endif()
    endif()
    set_property(GLOBAL PROPERTY "DARVO_QT_${name}" "${need}")
  endif()
  get_property(need GLOBAL PROPERTY "DARVO_QT_${name}")
  set(${out} "${need}" PARENT_SCOPE)
endfunction()

# darvo_home(<folder> <kind>): notes a folder of src/ that a library builds: kind `rules` or `forms`
# for a library of one side (core, db; ui, controls), `subsystem` for one sorted by darvo_sides.
function(darvo_home folder kind)
  set_property(GLOBAL APPEND PROPERTY DARVO_HOMES ${folder})
  set_property(GLOBAL PROPERTY "DARVO_HOME_${folder}" ${kind})
endfunction()

# darvo_header_needs(<header> <dirs> <out>): what including <header> asks: for a header of src/,
# nothing from a rules library, Widgets from a forms library or a folder not sorted yet, and from a
# subsystem what the header asks (Widgets for a form's); for any other header (the tests' fixtures
# and support), what it asks.
function(darvo_header_needs header dirs out)
  set(needs Widgets)
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR}/src ${header})
  if(path MATCHES "^\\.\\./")
    darvo_file_needs(${header} "${dirs}" needs)
  else()
    get_property(homes GLOBAL PROPERTY DARVO_HOMES)
    set(home "")
    foreach(folder IN LISTS homes)
      string(LENGTH "${folder}" length)
      string(LENGTH "${home}" longest)
      if(path MATCHES "^${folder}/" AND length GREATER longest)
        set(home ${folder})
      endif()
    endforeach()
    if(home)
      get_property(kind GLOBAL PROPERTY "DARVO_HOME_${home}")
      if(kind STREQUAL "rules")
        set(needs "")
      elseif(kind STREQUAL "subsystem")
        darvo_file_needs(${header} ${CMAKE_SOURCE_DIR}/src needs)
      endif()
    endif()
  endif()
  set(${out} "${needs}" PARENT_SCOPE)
endfunction()

# darvo_note_needs(<asks> <why>): adds each need of the list <asks> to `needs` of the calling
# darvo_file_needs, with <why> as the line that asked first for it.
macro(darvo_note_needs asks why)
  foreach(need IN LISTS ${asks})
    if(NOT need IN_LIST needs)
      list(APPEND needs ${need})
      set_property(GLOBAL PROPERTY "DARVO_WHY_${need}_${file}" "${why}")
    endif()
  endforeach()
endmacro()

# darvo_file_needs(<file> <dirs> <out>): what <file> asks of the library that compiles it, by its
# own lines: each Qt header it includes or Qt class it declares (darvo_qt_needs), and each header
# of the project it includes, looked up beside it, then in <dirs> (darvo_header_needs). Kept per
# file, with the line that asked first for each need (DARVO_WHY_<need>_<file>) and the headers it
# includes (DARVO_INCLUDES_<file>).
function(darvo_file_needs file dirs out)
  get_property(done GLOBAL PROPERTY "DARVO_NEEDS_${file}" SET)
  if(NOT done)
    # An include cycle adds nothing.
    set_property(GLOBAL PROPERTY "DARVO_NEEDS_${file}" "")
    get_filename_component(here ${file} DIRECTORY)
    set(declared "(class|struct)[ \t]+Q[A-Za-z0-9_]*[ \t]*;")
    set(forwarded "QT_FORWARD_DECLARE_(CLASS|STRUCT)[ \t]*\\([ \t]*Q[A-Za-z0-9_]*[ \t]*\\)")
    file(STRINGS ${file} lines REGEX "^[ \t]*(#[ \t]*include[ \t]*[<\"]|(QT_BEGIN_NAMESPACE[ \t]+)?\
(friend[ \t]+)?${declared}|${forwarded})")
    set(needs "")
    set(included "")
    foreach(line IN LISTS lines)
      set(more "")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        set(name "${CMAKE_MATCH_2}")
        set(project FALSE)
        if(CMAKE_MATCH_1 STREQUAL "\"")
          set(why "${name}")
          foreach(dir ${here} ${dirs})
            if(EXISTS ${dir}/${name} AND NOT IS_DIRECTORY ${dir}/${name})
              get_filename_component(header ${dir}/${name} ABSOLUTE)
              list(APPEND included ${header})
              darvo_header_needs(${header} "${dirs}" more)
              set(project TRUE)
              break()
            endif()
          endforeach()
        else()
          set(why "<${name}>")
        endif()
        # Not the project's: Qt's include path, quoted or not.
        if(NOT project AND name MATCHES "^(Qt[A-Za-z]+/.+|Q[A-Za-z0-9_]*|q[a-z0-9_]*\\.h)$")
          darvo_qt_needs(${name} more)
          # A Qt class header we cannot place: not for the rules.
          if(name MATCHES "^Q[A-Za-z0-9_]*$")
            list(TRANSFORM more REPLACE "^None$" Widgets)
          endif()
          list(REMOVE_ITEM more None)
        endif()
        darvo_note_needs(more "${why}")
      else()
        # A semicolon would split the list of what is found: each ends in a mark instead.
        string(REPLACE ";" "@" marked "${line}")
        string(REPLACE ";" "@" declaredMarked "${declared}")
        string(REGEX MATCHALL "${declaredMarked}|${forwarded}" declarations "${marked}")
        foreach(declaration IN LISTS declarations)
          if(declaration MATCHES "^(class|struct)[ \t]+(Q[A-Za-z0-9_]*)")
            set(why "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
            set(class ${CMAKE_MATCH_2})
          elseif(declaration MATCHES "\\([ \t]*(Q[A-Za-z0-9_]*)")
            set(why "${declaration}")
            set(class ${CMAKE_MATCH_1})
          endif()
          darvo_qt_needs(${class} more)
          list(REMOVE_ITEM more None)
          darvo_note_needs(more "${why}")
        endforeach()
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY "DARVO_NEEDS_${file}" "${needs}")
    set_property(GLOBAL PROPERTY "DARVO_INCLUDES_${file}" "${included}")
  endif()
  get_property(needs GLOBAL PROPERTY "DARVO_NEEDS_${file}")
  set(${out} "${needs}" PARENT_SCOPE)
endfunction()

# darvo_sort(<files> <allowed> <dirs> <rules> <forms>): sorts <files> into rules and forms by
# their own lines (darvo_file_needs, headers looked up in <dirs>): a file that needs Widgets is a
# form. Stops the configure, naming the file, when a header and its source come out on two sides
# (a rule's source that includes a widget header, since rule files include its header; a form's
# header that includes none; a form's source that does not include its header), or when a rule
# needs what its library does not link (<allowed>: Gui, Test).
function(darvo_sort files allowed dirs rules forms)
  set(r "")
  set(w "")
  set(misplaced "")
  foreach(f IN LISTS files)
    darvo_file_needs(${f} "${dirs}" needs)
    if("Widgets" IN_LIST needs)
      set(side_${f} forms)
      list(APPEND w ${f})
      continue()
    endif()
    set(side_${f} rules)
    list(APPEND r ${f})
    foreach(need IN LISTS needs)
      if(NOT need IN_LIST allowed)
        get_property(why GLOBAL PROPERTY "DARVO_WHY_${need}_${f}")
        file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${f})
        list(APPEND misplaced "${path} includes ${why} (Qt ${need}), which its rules library does \
not link: a rule of a subsystem whose rules may use it, or a form")
      endif()
    endforeach()
  endforeach()
  foreach(h IN LISTS files)
    string(REGEX REPLACE "\\.h$" ".cpp" source ${h})
    if(NOT h MATCHES "\\.h$" OR NOT source IN_LIST files OR side_${h} STREQUAL side_${source})
      continue()
    endif()
    file(RELATIVE_PATH hPath ${CMAKE_SOURCE_DIR} ${h})
    file(RELATIVE_PATH sourcePath ${CMAKE_SOURCE_DIR} ${source})
    get_filename_component(hName ${h} NAME)
    get_filename_component(sourceName ${source} NAME)
    if(side_${h} STREQUAL "forms")
      get_property(why GLOBAL PROPERTY "DARVO_WHY_Widgets_${h}")
      list(APPEND misplaced "${sourcePath} includes no widget header, but its header ${hName} is \
a form's (it includes ${why}): a form's source includes its header")
      continue()
    endif()
    get_property(why GLOBAL PROPERTY "DARVO_WHY_Widgets_${source}")
    set(users "")
    foreach(f IN LISTS r)
      get_property(included GLOBAL PROPERTY "DARVO_INCLUDES_${f}")
      if(h IN_LIST included AND NOT f STREQUAL h)
        file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${f})
        list(APPEND users ${path})
      endif()
    endforeach()
    if(users)
      list(JOIN users ", " users)
      list(APPEND misplaced "${sourcePath} includes ${why}, but it is a rule: its header ${hName} \
includes no widget header, and rule files include it (${users}). A rule file includes no widget \
header: what needs one belongs in a form")
    else()
      list(APPEND misplaced "${hPath} includes no widget header, but its source ${sourceName} is a \
form (it includes ${why}): a form's header includes a widget header or declares the widget class \
it names (class QWidget)")
    endif()
  endforeach()
  if(misplaced)
    list(JOIN misplaced "\n  " misplaced)
    message(FATAL_ERROR "files on the wrong side (a form is a file whose own lines include a widget \
header; a header and its source are on one side):\n  ${misplaced}")
  endif()
  set(${rules} ${r} PARENT_SCOPE)
  set(${forms} ${w} PARENT_SCOPE)
endfunction()

# darvo_glob(<out> <patterns...>): the files matching, recursively; a new file sorts itself at the
# next build (not in script mode, where the sides test runs it).
function(darvo_glob out)
  set(follow CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(follow "")
  endif()
  file(GLOB_RECURSE files ${follow} ${ARGN})
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# darvo_sides(<folder> <gui> <rules> <forms>): sorts src/<folder>'s files into rules and forms by
# darvo_sort (the committed list only checks the outcome: darvo_write_sides); with <gui> its rules
# may also use Qt Gui. Resources go with the forms. The folder is noted (darvo_home) for the
# subsystems above, whose files follow its sides.
function(darvo_sides folder gui rules forms)
  set(allowed "")
  if(gui)
    set(allowed Gui)
  endif()
  darvo_home(${folder} subsystem)
  darvo_glob(files ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  darvo_glob(others ${CMAKE_SOURCE_DIR}/src/${folder}/*.qrc)
  darvo_sort("${files}" "${allowed}" ${CMAKE_SOURCE_DIR}/src r w)
  darvo_record_side(rules ${r})
  darvo_record_side(forms ${w})
  set(${rules} ${r} PARENT_SCOPE)
  set(${forms} ${w} ${others} PARENT_SCOPE)
endfunction()

# darvo_files_with_sql(<out> <files...>): the files holding a statement (a string literal starting
# SELECT, UPDATE, INSERT or DELETE), each as "<path from the checkout>: <its first such line>".
function(darvo_files_with_sql out)
  set(found "")
  foreach(f IN LISTS ARGN)
    file(STRINGS ${f} hits REGEX "\"[ \t]*(SELECT|UPDATE|INSERT|DELETE)[ \t]")
    if(hits)
      file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${f})
      list(GET hits 0 hit)
      string(STRIP "${hit}" hit)
      string(REPLACE ";" "," hit "${hit}")
      list(APPEND found "${path}: ${hit}")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# darvo_subsystem(<folder> [GUI] RULES_DEPS <targets...> DEPS <targets...>): splits src/<folder>
# in two by darvo_sides. darvo_<folder>_rules holds the rule files, built with Qt Core, Sql and
# Network only (with GUI also Qt Gui: fonts, images, painting, PDF for page layouts and prints),
# never widgets; its rules may use Qt Gui when it links it, directly or through the rules it
# builds on. darvo_<folder> holds the forms and links the rules; a form file holding SQL stops the
# configure.
function(darvo_subsystem folder)
  cmake_parse_arguments(ARG "GUI" "" "RULES_DEPS;DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  set(allowed "darvo_.*_rules|darvo_core|darvo_db|Qt6::Core|Qt6::Sql|Qt6::Network")
  set(allowedText "rules, core, db, Qt Core, Sql and Network")
  if(ARG_GUI)
    string(APPEND allowed "|Qt6::Gui")
    set(allowedText "rules, core, db, Qt Core, Sql, Network and Gui")
  endif()
  foreach(dep ${ARG_RULES_DEPS})
    if(NOT dep MATCHES "^(${allowed})$")
      message(FATAL_ERROR "darvo_${name}_rules may use only ${allowedText}: ${dep}")
    endif()
  endforeach()
  # The rules library first, without files: what it links says whether its rules may paint.
  add_library(darvo_${name}_rules STATIC)
  target_link_libraries(darvo_${name}_rules PUBLIC ${ARG_RULES_DEPS} Qt6::Core Qt6::Sql)
  darvo_qt_modules(darvo_${name}_rules modules)
  set(gui FALSE)
  if("Gui" IN_LIST modules)
    set(gui TRUE)
  endif()
  darvo_sides(${folder} ${gui} rules forms)
  # A form's reads and writes are its rules'.
  darvo_files_with_sql(sql ${forms})
  if(sql)
    list(JOIN sql "\n  " sql)
    message(FATAL_ERROR "form files (they include widgets) holding SQL:\n  ${sql}")
  endif()
  target_sources(darvo_${name}_rules PRIVATE ${rules})
  darvo_moc_follows_files(darvo_${name}_rules "${rules}")
  target_include_directories(darvo_${name}_rules PUBLIC ${CMAKE_SOURCE_DIR}/src)
  darvo_warnings(darvo_${name}_rules)
  set_property(GLOBAL APPEND PROPERTY DARVO_WITHOUT_WIDGETS darvo_${name}_rules)
  add_library(darvo_${name} STATIC ${forms})
  darvo_moc_follows_files(darvo_${name} "${forms}")
  target_include_directories(darvo_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(darvo_${name} PUBLIC darvo_${name}_rules ${ARG_DEPS})
  darvo_warnings(darvo_${name})
  darvo_pch(darvo_${name}_rules)
  darvo_pch(darvo_${name})
  darvo_unity(darvo_${name}_rules)
  darvo_unity(darvo_${name})
endfunction()

# darvo_check_without_widgets(<targets...>): stops the configure when one of the targets, or a
# rules library of a subsystem, links Qt Widgets, directly or through what it links (Qt's own
# modules too: Print Support and Charts bring widgets with them).
function(darvo_check_without_widgets)
  get_property(rules GLOBAL PROPERTY DARVO_WITHOUT_WIDGETS)
  foreach(target IN LISTS ARGN rules)
    darvo_reaches(${target} Qt6::Widgets widgets THROUGH_QT VIA through)
    if(widgets)
      message(FATAL_ERROR "${target} must not link Qt Widgets (it does through ${through})")
    endif()
  endforeach()
endfunction()
