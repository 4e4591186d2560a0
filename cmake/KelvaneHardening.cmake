# The native program as Debian builds its own: checked buffer calls where the
# compiler can see the sizes, and every symbol bound at start-up so that the
# relocation table can be read-only. Only optimised builds without a
# sanitizer: fortification needs the optimiser, and a sanitizer checks more.
if(NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND CMAKE_BUILD_TYPE MATCHES "Rel")
  add_compile_definitions(_FORTIFY_SOURCE=2)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
