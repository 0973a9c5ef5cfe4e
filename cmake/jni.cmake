# The Java host over JNI (ports/host_jni): built against the JDK's jni.h (never linked to libjvm,
# which the program loads only for --host jvm) and the host's Java classes compiled by javac into
# java/fridgefill-host.jar beside the program (installed beside the assets).
find_package(Java 11 REQUIRED COMPONENTS Development)
include(UseJava)
# The JDK's home from javac's real place (JAVA_HOME may name another JDK, or nothing).
get_filename_component(FF_JAVAC_REAL ${Java_JAVAC_EXECUTABLE} REALPATH)
get_filename_component(FF_JAVA_HOME ${FF_JAVAC_REAL} DIRECTORY)
get_filename_component(FF_JAVA_HOME ${FF_JAVA_HOME} DIRECTORY)
find_path(FF_JNI_INCLUDE jni.h PATHS ${FF_JAVA_HOME}/include NO_DEFAULT_PATH REQUIRED)

file(GLOB HOST_JNI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ports/host_jni/*.cpp)
add_library(host_jni STATIC ${HOST_JNI_SOURCES})
target_include_directories(host_jni SYSTEM PUBLIC ${FF_JNI_INCLUDE} ${FF_JNI_INCLUDE}/linux)
target_link_libraries(host_jni PUBLIC engine ${CMAKE_DL_LIBS})
target_compile_definitions(host_jni PRIVATE FF_BUILD_JAVA_HOME="${FF_JAVA_HOME}")

set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 -Xlint:all -Werror --release 11)
file(GLOB HOST_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/ports/host_jni/java/fridgefill/*.java)
add_jar(fridgefill_host SOURCES ${HOST_JAVA_SOURCES} OUTPUT_NAME fridgefill-host
        OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
